#pragma once

#include "engine/core/File.h"
#include "engine/fs/PackageRaw.h"

namespace kvn
{
    /** A package's bytes read from a file through the engine's file system (or the disk). */
    class FileImplFile : public PackageRaw::FileImplBase
    {
    public:
        int open (const char* name, const char* mode) override  { return file.open (name, mode); }
        int close() override                                    { return file.close(); }
        int readInt() override;
        int writeInt (int value) override;
        int getSize() override                                  { return file.isOpened() ? (int) file.getFile()->getSize() : 0; }
        int tell() override                                     { return file.isOpened() ? (int) file.getFile()->tell() : 0; }
        int seekCur (int offset) override                       { return file.isOpened() ? file.getFile()->seekCur (offset) : 0; }
        int seekSet (int offset) override                       { return file.isOpened() ? file.getFile()->seekSet (offset) : 0; }
        std::size_t read (void* ptr, std::size_t size, std::size_t count) override          { return file.read (ptr, size, count); }
        std::size_t write (const void* ptr, std::size_t size, std::size_t count) override   { return file.write (ptr, size, count); }

    private:
        File_t file;
    };
}
