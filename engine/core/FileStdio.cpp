#include "engine/core/FileStdio.h"

#include <sys/stat.h>

namespace kvn
{
    FileStdio* FileStdio::open (const char* path, const char* mode)
    {
        return open (path, mode, path);
    }

    FileStdio* FileStdio::open (const char* path, const char* mode, const char* name)
    {
        if (path == nullptr || mode == nullptr)
            return nullptr;

        // Engine files are never inherited by programs the process starts.
        Str cloexecMode (mode);
        cloexecMode.append ('e');

        std::FILE* f = std::fopen (path, cloexecMode.get());

        if (f == nullptr)
            return nullptr;

        struct stat info;

        if (::fstat (fileno (f), &info) != 0 || S_ISDIR (info.st_mode))
        {
            std::fclose (f);
            return nullptr;
        }

        return new FileStdio (f, name != nullptr ? name : path);
    }

    FileStdio::~FileStdio()
    {
        std::fclose (file);
    }

    std::int64_t FileStdio::getSize()
    {
        struct stat info;
        std::fflush (file);
        return ::fstat (fileno (file), &info) == 0 ? (std::int64_t) info.st_size : 0;
    }

    int FileStdio::eof()                                { return std::feof (file) != 0 ? 1 : 0; }
    int FileStdio::getc()                               { return std::fgetc (file); }
    int FileStdio::seekSet (std::int64_t offset)        { return ::fseeko (file, (off_t) offset, SEEK_SET) == 0 ? 1 : 0; }
    // Unlike the memory kinds, a disk file counts the offset from the end forwards (size + offset).
    int FileStdio::seekEnd (std::int64_t offset)        { return ::fseeko (file, (off_t) offset, SEEK_END) == 0 ? 1 : 0; }
    int FileStdio::seekCur (std::int64_t offset)        { return ::fseeko (file, (off_t) offset, SEEK_CUR) == 0 ? 1 : 0; }
    std::int64_t FileStdio::tell()                      { return (std::int64_t) ::ftello (file); }
    // The C library's result: 0 on success, EOF on failure (the memory kinds give 1).
    int FileStdio::flush()                              { return std::fflush (file); }

    std::size_t FileStdio::read (void* ptr, std::size_t size, std::size_t count)
    {
        return size == 0 ? 0 : std::fread (ptr, size, count, file);
    }

    std::size_t FileStdio::write (const void* ptr, std::size_t size, std::size_t count)
    {
        return size == 0 ? 0 : std::fwrite (ptr, size, count, file);
    }
}
