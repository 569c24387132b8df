#include "engine/core/Dir.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace kvn
{
    int Dir_t::open (const char* path)
    {
        close();

        if (path == nullptr)
            return 0;

        // An empty path lists the current folder, as "*" alone would.
        DIR* dir = ::opendir (path[0] != 0 ? path : ".");

        if (dir == nullptr)
            return 0;

        while (const dirent* entry = ::readdir (dir))
        {
            if (std::strcmp (entry->d_name, ".") == 0 || std::strcmp (entry->d_name, "..") == 0)
                continue;

            Str fullName (path);
            fullName.append (entry->d_name);

            bool isFolder = entry->d_type == DT_DIR;

            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
            {
                struct stat info;
                isFolder = ::stat (fullName.get(), &info) == 0 && S_ISDIR (info.st_mode);
            }

            if (isFolder)
            {
                fullName.append ('/');
                add (dirs, fullName);
            }
            else
            {
                add (files, fullName);
            }
        }

        ::closedir (dir);
        name = path;
        opened = true;
        return 1;
    }

    int Dir_t::close()
    {
        opened = false;
        name.clear();
        dirs.destroy();
        files.destroy();
        return 1;
    }

    void Dir_t::add (Vector<Str>& list, const Str& entry)
    {
        if (list.size() % listStep == 0)
            list.reserve (list.size() + listStep);

        list.append (entry);
    }
}
