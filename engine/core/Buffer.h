#pragma once

#include "engine/core/Stream.h"

#include <cstdint>

namespace kvn
{
    /** A stream in memory: one block of bytes with a read and write position.

        Writing past the end grows the block to twice what is needed; compress() writes the
        content as a record of its size, the packed size and a zlib stream at the default level,
        which decompress() reads back, checking every size the record claims.
    */
    class Buffer : public Stream_t
    {
    public:
        /** Creates an empty buffer with no storage. */
        Buffer() = default;
        ~Buffer() override;

        Buffer (const Buffer&) = delete;
        Buffer& operator= (const Buffer&) = delete;

        int isOpened() override             { return 1; }

        /** Copies up to size x count bytes from the position and advances; returns count when all
            were there, else the whole items among the bytes copied. */
        std::size_t read (void* ptr, std::size_t size, std::size_t count) override;

        /** Writes size x count bytes at the position, growing the content; returns count. */
        std::size_t write (const void* ptr, std::size_t size, std::size_t count) override;

        //==============================================================================
        /** Makes room for exactly n bytes when there is less; the content and position stay. */
        void allocate (int n);

        /** Makes room for 2n + 1 bytes when there is less than n. */
        void reserve (int n);

        /** allocate (n), then the content size becomes n. */
        void resize (int n);

        /** Empties the content and moves the position to the start; the storage stays. */
        void clear() noexcept               { size = 0; position = 0; }

        /** The storage (null while nothing was allocated). */
        unsigned char* getData() noexcept   { return data; }

        /** Bytes of content. */
        int getSize() const noexcept        { return size; }

        /** Bytes allocated. */
        int getCapacity() const noexcept    { return capacity; }

        /** 1 when the position is at or after the end of the content. */
        int eof() const noexcept            { return position >= size ? 1 : 0; }

        /** The byte at the position (0 to 255) and advance, or -1 at or after the end. */
        int getc() noexcept;

        /** Moves the position to offset, to size - offset, or by offset; returns 1. */
        int seekSet (int offset) noexcept   { position = offset; return 1; }
        int seekEnd (int offset) noexcept   { position = (std::int64_t) size - offset; return 1; }
        int seekCur (int offset) noexcept   { position += offset; return 1; }

        /** The position. */
        int tell() const noexcept           { return (int) position; }

        int flush() noexcept                { return 1; }

        //==============================================================================
        /** Writes the compressed record of the content to dest; 1 on success. */
        int compress (Stream_t& dest);

        /** Reads a compressed record from source and makes it the content, position at the
            start; 1 on success, else the buffer is left empty. */
        int decompress (Stream_t& source);

        /** Largest size a compressed record may claim, packed or unpacked. */
        static constexpr int maxRecordSize = 512 * 1024 * 1024;

        /** Most bytes zlib can make of one packed byte (its deflate limit is 1032:1). */
        static constexpr std::int64_t maxInflateRatio = 1032;

    private:
        bool grow (std::int64_t needed, std::int64_t newCapacity);
        int failDecompress (const char* message);

        std::int32_t size = 0;
        std::int32_t capacity = 0;
        unsigned char* data = nullptr;
        std::int64_t position = 0;   // may stand anywhere after a seek; read and write check it
    };
}
