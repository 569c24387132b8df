#pragma once

#include "engine/core/FileInterface.h"
#include "engine/core/Str.h"

#include <cstdio>

namespace kvn
{
    /** A file on disk opened with the C library, by UTF-8 path. */
    class FileStdio : public FileInterface
    {
    public:
        /** Opens path with a C file mode ("rb", "wb", ...); null when it cannot be opened. */
        static FileStdio* open (const char* path, const char* mode);

        /** The same, naming the opened file name instead of its path. */
        static FileStdio* open (const char* path, const char* mode, const char* name);

        ~FileStdio() override;

        const char* getName() const override        { return name.get(); }
        std::int64_t getSize() override;
        int eof() override;
        int getc() override;
        int seekSet (std::int64_t offset) override;
        int seekEnd (std::int64_t offset) override;
        int seekCur (std::int64_t offset) override;
        std::int64_t tell() override;
        int flush() override;
        std::size_t read (void* ptr, std::size_t size, std::size_t count) override;
        std::size_t write (const void* ptr, std::size_t size, std::size_t count) override;

    private:
        FileStdio (std::FILE* f, const char* path) : file (f), name (path) {}

        std::FILE* file;
        Str name;
    };
}
