#pragma once

#include "engine/core/Str.h"
#include "engine/core/Vector.h"

namespace kvn
{
    /** The entries of one folder on disk, as full paths: folders end in '/', files are listed
        apart. Entries keep the order in which the system enumerates them; "." and ".." are
        left out.
    */
    class Dir_t
    {
    public:
        Dir_t() = default;
        ~Dir_t()                                    { close(); }

        Dir_t (const Dir_t&) = delete;
        Dir_t& operator= (const Dir_t&) = delete;

        /** Lists path (which should end in '/'); returns 1, or 0 when it cannot be read. */
        int open (const char* path);

        /** Forgets the listing; returns 1. */
        int close();

        /** True while a listing is held. */
        bool isOpened() const noexcept              { return opened; }

        /** The path that was listed. */
        const char* getName() const noexcept        { return opened ? name.get() : nullptr; }

        int getNumDirs() const noexcept             { return dirs.size(); }
        int getNumFiles() const noexcept            { return files.size(); }

        /** Folder i with its trailing '/', or null outside the list. */
        const char* getDirName (int i) const noexcept   { return i >= 0 && i < dirs.size() ? dirs[i].get() : nullptr; }

        /** File i, or null outside the list. */
        const char* getFileName (int i) const noexcept  { return i >= 0 && i < files.size() ? files[i].get() : nullptr; }

    private:
        static constexpr int listStep = 256;

        static void add (Vector<Str>& list, const Str& entry);

        bool opened = false;
        Str name;
        Vector<Str> dirs;
        Vector<Str> files;
    };
}
