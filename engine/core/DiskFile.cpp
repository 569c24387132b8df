#include "engine/core/DiskFile.h"
#include "engine/core/Str.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace kvn
{
    namespace
    {
        constexpr int cwdBufferSize = 1024;

        bool statPath (const char* path, struct stat& info)
        {
            return path != nullptr && ::stat (path, &info) == 0;
        }
    }

    int chdir (const char* path)
    {
        return path != nullptr && ::chdir (path) == 0 ? 1 : 0;
    }

    int mkdir (const char* path)
    {
        return path != nullptr && ::mkdir (path, 0777) == 0 ? 1 : 0;
    }

    int rmdir (const char* path)
    {
        return path != nullptr && ::rmdir (path) == 0 ? 1 : 0;
    }

    int remove (const char* path)
    {
        return path != nullptr && ::unlink (path) == 0 ? 1 : 0;
    }

    int rename (const char* oldPath, const char* newPath)
    {
        return oldPath != nullptr && newPath != nullptr && ::rename (oldPath, newPath) == 0 ? 1 : 0;
    }

    int isDir (const char* path)
    {
        if (path == nullptr)
            return 0;

        Str name (path);

        if (name.size() > 1 && (name[name.size() - 1] == '/' || name[name.size() - 1] == '\\'))
            name.removeLast();

        struct stat info;
        return statPath (name.get(), info) && S_ISDIR (info.st_mode) ? 1 : 0;
    }

    int isFile (const char* path)
    {
        struct stat info;
        return statPath (path, info) && S_ISREG (info.st_mode) ? 1 : 0;
    }

    std::int64_t getMTime (const char* path)
    {
        struct stat info;
        return statPath (path, info) ? (std::int64_t) info.st_mtime : -1;
    }

    const char* getcwd()
    {
        thread_local char buffer[cwdBufferSize];

        if (::getcwd (buffer, sizeof (buffer)) == nullptr)
        {
            buffer[0] = 0;
            return buffer;
        }

        if (buffer[0] >= 'a' && buffer[0] <= 'z')
            buffer[0] = (char) (buffer[0] - 'a' + 'A');

        for (char* p = buffer; *p != 0; ++p)
            if (*p == '\\')
                *p = '/';

        return buffer;
    }
}
