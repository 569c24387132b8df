#pragma once

#include <cstddef>
#include <cstdint>

namespace kvn
{
    /** An opened file of the engine's file system: a disk file, a cached copy or a package
        entry. The owner deletes it to close it.
    */
    class FileInterface
    {
    public:
        virtual ~FileInterface() = default;

        /** The name the file was opened by. */
        virtual const char* getName() const = 0;

        /** Size in bytes. */
        virtual std::int64_t getSize() = 0;

        /** 1 once a read has met the end. */
        virtual int eof() = 0;

        /** The next byte (0 to 255), or -1 at the end. */
        virtual int getc() = 0;

        /** Moves to offset from the start, from the end or from the current position; 1 on success.
            From the end, memory kinds move to size - offset and disk files to size + offset. */
        virtual int seekSet (std::int64_t offset) = 0;
        virtual int seekEnd (std::int64_t offset) = 0;
        virtual int seekCur (std::int64_t offset) = 0;

        /** The current position. */
        virtual std::int64_t tell() = 0;

        /** Writes buffered bytes out: memory kinds give 1, disk files the C library's result
            (0 on success, negative on failure), so a result of 0 or more is success. */
        virtual int flush() = 0;

        /** Reads up to count items of size bytes; returns the number of whole items read. */
        virtual std::size_t read (void* ptr, std::size_t size, std::size_t count) = 0;

        /** Writes count items of size bytes; returns the number of whole items written. */
        virtual std::size_t write (const void* ptr, std::size_t size, std::size_t count) = 0;
    };
}
