#pragma once

#include <cstdint>

namespace kvn
{
    /*  Thin functions that query and change files and folders on disk by UTF-8 path.
        They report failure only through their result and log nothing.
    */

    /** Changes the current folder; 1 on success. */
    int chdir (const char* path);

    /** Creates one folder; 1 on success. */
    int mkdir (const char* path);

    /** Removes an empty folder; 1 on success. */
    int rmdir (const char* path);

    /** Deletes a file (never a folder); 1 on success. */
    int remove (const char* path);

    /** Renames or moves a file or folder (an existing target file is replaced); 1 on success. */
    int rename (const char* oldPath, const char* newPath);

    /** 1 when path names a folder; one trailing '/' or backslash is ignored. */
    int isDir (const char* path);

    /** 1 when path names a regular file. */
    int isFile (const char* path);

    /** Modification time in seconds since 1970, or -1 when the path cannot be examined. */
    std::int64_t getMTime (const char* path);

    /** The current folder with its first character upper-cased and '/' separators, in a buffer
        of the calling thread that the next call overwrites; empty when it cannot be read. */
    const char* getcwd();
}
