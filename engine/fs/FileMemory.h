#pragma once

#include "engine/core/FileInterface.h"
#include "engine/core/StrStack.h"

#include <memory>

namespace kvn
{
    /** A read-only file over a block of memory: a package entry, a copy read ahead by the
        background loader, a cached copy or a mapped disk file.

        The block is either owned (freed with the file), or kept alive by a shared keeper (a
        cache entry may be removed while the file still reads it), or borrowed from someone
        who outlives the file. Seeks are clamped to the block; writes write nothing.
    */
    class FileMemory : public FileInterface
    {
    public:
        /** A file named name over size bytes at block; owned blocks are freed with delete[]. */
        FileMemory (const char* name, const unsigned char* block, int size, bool owned);

        /** A file that shares the block with keeper, which holds it alive until the file closes. */
        FileMemory (const char* name, std::shared_ptr<const unsigned char[]> keeper, int size);

        ~FileMemory() override;

        FileMemory (const FileMemory&) = delete;
        FileMemory& operator= (const FileMemory&) = delete;

        const char* getName() const override        { return name.get(); }
        std::int64_t getSize() override             { return size; }
        int eof() override                          { return current - start >= size ? 1 : 0; }
        int getc() override;
        int seekSet (std::int64_t offset) override;
        int seekEnd (std::int64_t offset) override;
        int seekCur (std::int64_t offset) override;
        std::int64_t tell() override                { return current - start; }
        int flush() override                        { return 1; }
        std::size_t read (void* ptr, std::size_t size, std::size_t count) override;
        std::size_t write (const void*, std::size_t, std::size_t) override   { return 0; }

    protected:
        /** Points the file at another block (for derived kinds that map their bytes). */
        void setBlock (const unsigned char* block, int blockSize) noexcept;

    private:
        void moveTo (std::int64_t position) noexcept;

        StrStack<48> name;      // most names fit: opening a file allocates only the file
        const unsigned char* start = nullptr;
        const unsigned char* current = nullptr;
        std::int32_t size = 0;
        bool owned = false;
        std::shared_ptr<const unsigned char[]> keeper;
    };
}
