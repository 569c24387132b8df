#pragma once

#include "engine/fs/FileMemory.h"

namespace kvn
{
    /** A disk file mapped read-only into memory. An empty file cannot be mapped, so open()
        fails for it and the caller falls back to the C library.
    */
    class FileMap : public FileMemory
    {
    public:
        /** Maps the file at the UTF-8 path, named name (null: the path); null when it cannot
            be opened or mapped. */
        static FileMap* open (const char* path, const char* name = nullptr);

        ~FileMap() override;

    private:
        FileMap (const char* name, int descriptor, void* view, int size);

        int descriptor = -1;
        void* view = nullptr;
        int mappedSize = 0;
    };
}
