#pragma once

#include "engine/fs/FileMemory.h"

namespace kvn
{
    /** A disk file mapped read-only into memory. An empty file cannot be mapped, so open()
        fails for it and the caller falls back to the C library.

        Small files are not mapped: mapping and unmapping a few pages costs more than copying
        them. A read that asks for everything from the current position to the end goes straight
        from the disk into the caller's memory; the first read of part of the file, or getc(),
        copies the whole file into a block of its own, and from then on the file reads from that
        block. Either way the opened file behaves the same.
    */
    class FileMap : public FileMemory
    {
    public:
        /** Maps the file at the UTF-8 path, named name (null: the path); null when it cannot
            be opened or mapped. */
        static FileMap* open (const char* path, const char* name = nullptr);

        ~FileMap() override;

        int eof() override;
        int getc() override;
        int seekSet (std::int64_t offset) override;
        int seekEnd (std::int64_t offset) override;
        int seekCur (std::int64_t offset) override;
        std::int64_t tell() override;
        std::size_t read (void* ptr, std::size_t size, std::size_t count) override;

        /** Files up to this size are copied rather than mapped. */
        static constexpr int largestCopiedFile = 64 * 1024;

        /** Reads of a mapping from this size on have their pages filled in beforehand. */
        static constexpr int prefaultedRead = 256 * 1024;

    private:
        FileMap (const char* name, int descriptor, void* view, int size);
        FileMap (const char* name, int descriptor, int size);

        std::unique_ptr<unsigned char[]> copy;

        int descriptor = -1;
        void* view = nullptr;
        int fileSize = 0;

        // A small file not yet copied: its position, and whether it is still read from the disk.
        bool unread = false;
        std::int64_t position = 0;

        void moveTo (std::int64_t offset) noexcept;
        void takeCopy();
    };
}
