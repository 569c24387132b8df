#pragma once

#include "engine/core/Buffer.h"
#include "engine/core/FileInterface.h"
#include "engine/core/Str.h"

#include <memory>

namespace kvn
{
    /** A readable and writable file over one of the file system's buffer files. The buffer is
        shared with the file system's table, so removing the buffer file while this file is open
        leaves the bytes alive until the file closes. What is written stays in the buffer.
    */
    class FileBuffer : public FileInterface
    {
    public:
        /** Opens the buffer; a non-empty buffer is rewound, an empty one keeps its position. */
        FileBuffer (const char* name, std::shared_ptr<Buffer> buffer);

        const char* getName() const override        { return name.get(); }
        std::int64_t getSize() override             { return buffer->getSize(); }
        int eof() override                          { return buffer->eof(); }
        int getc() override                         { return buffer->getc(); }
        int seekSet (std::int64_t offset) override  { return buffer->seekSet ((int) offset); }
        int seekEnd (std::int64_t offset) override  { return buffer->seekEnd ((int) offset); }
        int seekCur (std::int64_t offset) override  { return buffer->seekCur ((int) offset); }
        std::int64_t tell() override                { return buffer->tell(); }
        int flush() override                        { return 1; }
        std::size_t read (void* ptr, std::size_t size, std::size_t count) override      { return buffer->read (ptr, size, count); }
        std::size_t write (const void* ptr, std::size_t size, std::size_t count) override { return buffer->write (ptr, size, count); }

    private:
        Str name;
        std::shared_ptr<Buffer> buffer;
    };
}
