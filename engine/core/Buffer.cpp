#include "engine/core/Buffer.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <zlib.h>

namespace kvn
{
    namespace
    {
        constexpr int localPackSize = 4096;
        constexpr int readPieceSize = 1 << 20;
    }

    Buffer::~Buffer()
    {
        delete[] data;
    }

    bool Buffer::grow (std::int64_t needed, std::int64_t newCapacity)
    {
        if (capacity >= needed)
            return true;

        if (needed > INT_MAX)
            return false;

        newCapacity = std::min<std::int64_t> (newCapacity, INT_MAX);
        auto* block = new unsigned char[(std::size_t) newCapacity];

        if (size > 0)
            std::memcpy (block, data, (std::size_t) size);

        delete[] data;
        data = block;
        capacity = (std::int32_t) newCapacity;
        return true;
    }

    void Buffer::allocate (int n)
    {
        grow (n, n);
    }

    void Buffer::reserve (int n)
    {
        grow (n, 2 * (std::int64_t) n + 1);
    }

    void Buffer::resize (int n)
    {
        if (n < 0)
            n = 0;

        allocate (n);
        size = n;
    }

    std::size_t Buffer::read (void* ptr, std::size_t itemSize, std::size_t count)
    {
        if (itemSize == 0 || count == 0 || position < 0 || position >= size)
            return 0;

        const auto left = (std::size_t) (size - position);
        const std::size_t wanted = count > left / itemSize ? left : itemSize * count;

        std::memcpy (ptr, data + position, wanted);
        position += (std::int64_t) wanted;
        return wanted == itemSize * count ? count : wanted / itemSize;
    }

    std::size_t Buffer::write (const void* ptr, std::size_t itemSize, std::size_t count)
    {
        if (itemSize == 0 || count == 0)
            return 0;

        if (position < 0 || count > (std::size_t) INT_MAX / itemSize)
            return 0;

        const auto n = (std::int64_t) (itemSize * count);
        const std::int64_t end = position + n;

        if (end > size)
        {
            if (! grow (end, 2 * end + 1))
                return 0;

            // A seek past the end leaves a gap; it reads as zeros.
            if (position > size)
                std::memset (data + size, 0, (std::size_t) (position - size));

            size = (std::int32_t) end;
        }

        std::memcpy (data + position, ptr, (std::size_t) n);
        position = end;
        return count;
    }

    int Buffer::getc() noexcept
    {
        if (position < 0 || position >= size)
            return -1;

        return data[position++];
    }

    //==============================================================================
    int Buffer::compress (Stream_t& dest)
    {
        const auto bound = compressBound ((uLong) size);

        unsigned char local[localPackSize];
        std::unique_ptr<unsigned char[]> heap;
        unsigned char* packed = local;

        if (bound > sizeof (local))
        {
            heap.reset (new unsigned char[bound]);
            packed = heap.get();
        }

        uLongf packedSize = bound;
        static const unsigned char nothing = 0;

        if (compress2 (packed, &packedSize, size > 0 ? data : &nothing, (uLong) size, Z_DEFAULT_COMPRESSION) != Z_OK
             || packedSize > (uLongf) INT_MAX)
        {
            Log::error ("Buffer::compress(): can't compress data\n");
            return 0;
        }

        if (dest.writeInt (size) == 0 || dest.writeInt ((std::int32_t) packedSize) == 0
             || dest.write (packed, 1, packedSize) != packedSize)
        {
            Log::error ("Buffer::compress(): can't write data\n");
            return 0;
        }

        return 1;
    }

    int Buffer::failDecompress (const char* message)
    {
        Log::error ("%s", message);
        size = 0;
        position = 0;
        return 0;
    }

    int Buffer::decompress (Stream_t& source)
    {
        std::int32_t header[2] = {};

        if (source.readIntArray (header, 2) == 0)
            return failDecompress ("Buffer::decompress(): can't read data\n");

        const std::int32_t unpackedSize = header[0];
        const std::int32_t packedSize = header[1];

        // The record comes from a file: refuse sizes no compressor could have written before
        // allocating anything for them.
        if (unpackedSize < 0 || packedSize < 0 || unpackedSize > maxRecordSize || packedSize > maxRecordSize
             || unpackedSize > maxInflateRatio * packedSize + 64)
            return failDecompress ("Buffer::decompress(): wrong data size\n");

        // The packed bytes arrive in growing pieces, so a packed size that promises more than
        // the source holds costs no more memory than the bytes that are really there.
        std::unique_ptr<unsigned char[]> packed;
        int got = 0, allocated = 0;

        while (got < packedSize)
        {
            const int piece = std::min (packedSize - got, std::max (readPieceSize, got));

            if (got + piece > allocated)
            {
                allocated = got + piece;
                std::unique_ptr<unsigned char[]> bigger (new unsigned char[(std::size_t) allocated]);

                if (got > 0)
                    std::memcpy (bigger.get(), packed.get(), (std::size_t) got);

                packed = std::move (bigger);
            }

            if (source.read (packed.get() + got, 1, (std::size_t) piece) != (std::size_t) piece)
                return failDecompress ("Buffer::decompress(): can't read data\n");

            got += piece;
        }

        size = 0;
        allocate (unpackedSize);

        static unsigned char nothing = 0;
        uLongf produced = (uLongf) unpackedSize;
        const int result = uncompress (data != nullptr ? data : &nothing, &produced,
                                       packed != nullptr ? packed.get() : &nothing, (uLong) packedSize);

        if (result != Z_OK || produced != (uLongf) unpackedSize)
            return failDecompress ("Buffer::decompress(): can't decompress data\n");

        size = unpackedSize;
        position = 0;
        return 1;
    }
}
