#include "engine/fs/FileMap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace kvn
{
    namespace
    {
        /** Reads up to size bytes at offset, retrying short reads; the number read. */
        std::size_t readAt (int fd, unsigned char* into, std::size_t size, std::int64_t offset)
        {
            std::size_t done = 0;

            while (done < size)
            {
                const ssize_t n = pread (fd, into + done, size - done, (off_t) (offset + (std::int64_t) done));

                if (n < 0 && errno == EINTR)
                    continue;

                if (n <= 0)
                    break;

                done += (std::size_t) n;
            }

            return done;
        }
    }

    FileMap* FileMap::open (const char* path, const char* name)
    {
        if (path == nullptr || *path == 0)
            return nullptr;

        const int fd = ::open (path, O_RDONLY | O_CLOEXEC);

        if (fd < 0)
            return nullptr;

        struct stat info {};

        // Files of 2 GiB and more are outside the 32-bit positions of opened files.
        if (fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size <= 0 || info.st_size > INT32_MAX)
        {
            ::close (fd);
            return nullptr;
        }

        if (info.st_size <= largestCopiedFile)
            return new FileMap (name != nullptr ? name : path, fd, (int) info.st_size);

        void* view = mmap (nullptr, (std::size_t) info.st_size, PROT_READ, MAP_PRIVATE, fd, 0);

        if (view == MAP_FAILED)
        {
            ::close (fd);
            return nullptr;
        }

        posix_madvise (view, (std::size_t) info.st_size, POSIX_MADV_SEQUENTIAL);
        return new FileMap (name != nullptr ? name : path, fd, view, (int) info.st_size);
    }

    FileMap::FileMap (const char* path, int fd, void* v, int size)
        : FileMemory (path, static_cast<const unsigned char*> (v), size, false),
          descriptor (fd), view (v), fileSize (size)
    {
    }

    FileMap::FileMap (const char* name, int fd, int size)
        : FileMemory (name, nullptr, size, false), descriptor (fd), fileSize (size), unread (true)
    {
    }

    FileMap::~FileMap()
    {
        if (view != nullptr)
            munmap (view, (std::size_t) fileSize);

        if (descriptor >= 0)
            ::close (descriptor);
    }

    //==============================================================================
    void FileMap::takeCopy()
    {
        copy.reset (new unsigned char[(std::size_t) fileSize]);

        // A file that shrank since it was opened reads as far as it still goes.
        const std::size_t done = readAt (descriptor, copy.get(), (std::size_t) fileSize, 0);
        ::close (descriptor);
        descriptor = -1;
        unread = false;

        setBlock (copy.get(), (int) done);
        FileMemory::seekSet (position);
    }

    void FileMap::moveTo (std::int64_t offset) noexcept
    {
        position = offset < 0 ? 0 : (offset > fileSize ? fileSize : offset);
    }

    int FileMap::eof()
    {
        return unread ? (position >= fileSize ? 1 : 0) : FileMemory::eof();
    }

    int FileMap::getc()
    {
        if (unread)
            takeCopy();

        return FileMemory::getc();
    }

    int FileMap::seekSet (std::int64_t offset)
    {
        if (! unread)
            return FileMemory::seekSet (offset);

        moveTo (offset);
        return 1;
    }

    int FileMap::seekEnd (std::int64_t offset)
    {
        if (! unread)
            return FileMemory::seekEnd (offset);

        moveTo ((std::int64_t) fileSize - offset);
        return 1;
    }

    int FileMap::seekCur (std::int64_t offset)
    {
        if (! unread)
            return FileMemory::seekCur (offset);

        moveTo (position + offset);
        return 1;
    }

    std::int64_t FileMap::tell()
    {
        return unread ? position : FileMemory::tell();
    }

    std::size_t FileMap::read (void* ptr, std::size_t size, std::size_t count)
    {
        if (unread && size > 0 && count > 0)
        {
            const std::size_t remaining = (std::size_t) (fileSize - position);

            // Everything that is left: straight into the caller's memory, no copy of our own.
            if (count >= (remaining + size - 1) / size)
            {
                if (readAt (descriptor, static_cast<unsigned char*> (ptr), remaining, position) == remaining)
                {
                    position = fileSize;
                    return remaining / size;
                }
            }

            takeCopy();
        }

        // A large read of a mapping: fill in the page tables of just that range in one call
        // rather than taking a fault for every few pages while copying.
        if (view != nullptr && size > 0 && count > 0)
        {
            const std::int64_t at = FileMemory::tell();
            const std::uint64_t wanted = (std::uint64_t) size * (std::uint64_t) count;
            const std::int64_t length = (std::int64_t) std::min<std::uint64_t> (wanted, (std::uint64_t) (fileSize - at));

            if (length >= prefaultedRead)
            {
                const long page = sysconf (_SC_PAGESIZE);
                const std::int64_t first = at / page * page;
                madvise (static_cast<char*> (view) + first, (std::size_t) (at + length - first), MADV_POPULATE_READ);
            }
        }

        return FileMemory::read (ptr, size, count);
    }
}
