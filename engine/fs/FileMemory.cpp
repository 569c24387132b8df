#include "engine/fs/FileMemory.h"

#include <cstring>

namespace kvn
{
    FileMemory::FileMemory (const char* n, const unsigned char* block, int blockSize, bool ownsBlock)
        : name (n), start (block), current (block), size (blockSize < 0 ? 0 : blockSize), owned (ownsBlock)
    {
    }

    FileMemory::FileMemory (const char* n, std::shared_ptr<const unsigned char[]> k, int blockSize)
        : name (n), start (k.get()), current (k.get()), size (blockSize < 0 ? 0 : blockSize), keeper (std::move (k))
    {
    }

    FileMemory::~FileMemory()
    {
        if (owned)
            delete[] start;
    }

    void FileMemory::setBlock (const unsigned char* block, int blockSize) noexcept
    {
        start = current = block;
        size = blockSize < 0 ? 0 : blockSize;
    }

    void FileMemory::moveTo (std::int64_t position) noexcept
    {
        if (position < 0)
            position = 0;
        else if (position > size)
            position = size;

        current = start + position;
    }

    int FileMemory::getc()
    {
        if (current - start >= size)
            return -1;

        return *current++;
    }

    int FileMemory::seekSet (std::int64_t offset)
    {
        moveTo (offset);
        return 1;
    }

    int FileMemory::seekEnd (std::int64_t offset)
    {
        moveTo ((std::int64_t) size - offset);
        return 1;
    }

    int FileMemory::seekCur (std::int64_t offset)
    {
        moveTo ((current - start) + offset);
        return 1;
    }

    std::size_t FileMemory::read (void* ptr, std::size_t elementSize, std::size_t count)
    {
        if (elementSize == 0 || count == 0)
            return 0;

        const std::size_t remaining = (std::size_t) (start + size - current);

        if (count > remaining / elementSize || remaining < elementSize * count)
        {
            // A partial element is still copied and consumed.
            if (remaining > 0)
                std::memcpy (ptr, current, remaining);

            current += remaining;
            return remaining / elementSize;
        }

        std::memcpy (ptr, current, elementSize * count);
        current += elementSize * count;
        return count;
    }
}
