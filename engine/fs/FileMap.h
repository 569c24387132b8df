#pragma once

#include "engine/fs/FileMemory.h"

namespace kvn
{
    /** A disk file mapped read-only into memory. An empty file cannot be mapped, so open()
        fails for it and the caller falls back to the C library.

        Small files are read into a block of their own instead: mapping and unmapping a few
        pages costs more than copying them, and the opened file behaves the same either way.
    */
    class FileMap : public FileMemory
    {
    public:
        /** Maps the file at the UTF-8 path, named name (null: the path); null when it cannot
            be opened or mapped. */
        static FileMap* open (const char* path, const char* name = nullptr);

        ~FileMap() override;

        /** Files up to this size are copied rather than mapped. */
        static constexpr int largestCopiedFile = 64 * 1024;

    private:
        FileMap (const char* name, int descriptor, void* view, int size);
        FileMap (const char* name, std::unique_ptr<unsigned char[]> copy, int size);

        std::unique_ptr<unsigned char[]> copy;

        int descriptor = -1;
        void* view = nullptr;
        int mappedSize = 0;
    };
}
