#include "engine/fs/PackageZip.h"
#include "engine/core/Log.h"

#include <unzip.h>

namespace kvn
{
    PackageZip::PackageZip (const char* k)
        : key (k != nullptr ? k : "")
    {
    }

    PackageZip::~PackageZip()
    {
        close();
    }

    int PackageZip::load (const char* path)
    {
        close();
        archive = unzOpen64 (path);

        if (archive == nullptr)
        {
            Log::error ("PackageZip::load() can't open \"%s\" file\n", path);
            return 0;
        }

        for (int result = unzGoToFirstFile (archive); result == UNZ_OK; result = unzGoToNextFile (archive))
        {
            unz_file_info64 info {};
            char name[maxNameBytes + 1] {};

            if (unzGetCurrentFileInfo64 (archive, &info, name, sizeof (name), nullptr, 0, nullptr, 0) != UNZ_OK)
                break;

            name[maxNameBytes] = 0;
            names.emplace_back (name);
            entries[Str (name)] = (long) unzGetOffset (archive);
        }

        return 1;
    }

    void PackageZip::close()
    {
        if (archive != nullptr)
        {
            if (entryOpen)
                unzCloseCurrentFile (archive);

            unzClose (archive);
            archive = nullptr;
        }

        entryOpen = false;
        names.clear();
        entries.clear();
    }

    int PackageZip::selectFile (const char* name, int& size)
    {
        const auto found = archive != nullptr ? entries.find (Str (name)) : entries.end();

        if (found == entries.end())
        {
            Log::error ("PackageZip::selectFile(): can't find \"%s\" file\n", name);
            return 0;
        }

        if (entryOpen)
        {
            unzCloseCurrentFile (archive);
            entryOpen = false;
        }

        if (unzSetOffset (archive, (uLong) found->second) != UNZ_OK)
        {
            Log::error ("PackageZip::selectFile(): can't locate \"%s\" file\n", name);
            return 0;
        }

        if (unzOpenCurrentFilePassword (archive, key.size() > 0 ? key.get() : nullptr) != UNZ_OK)
        {
            Log::error ("PackageZip::selectFile(): can't open \"%s\" file\n", name);
            return 0;
        }

        entryOpen = true;
        unz_file_info64 info {};

        if (unzGetCurrentFileInfo64 (archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        {
            Log::error ("PackageZip::selectFile(): can't get \"%s\" file info\n", name);
            return 0;
        }

        // The directory's claimed size is checked before anyone allocates for it.
        if (! isSaneSize ((long long) info.uncompressed_size, (long long) info.compressed_size))
        {
            Log::error ("PackageZip::selectFile(): bad \"%s\" file size\n", name);
            return 0;
        }

        size = (int) info.uncompressed_size;
        return 1;
    }

    int PackageZip::readFile (unsigned char* data, int size)
    {
        if (archive == nullptr || ! entryOpen || size < 0)
        {
            Log::error ("PackageZip::readFile(): can't read file\n");
            return 0;
        }

        int total = 0;

        while (total < size)
        {
            const int n = unzReadCurrentFile (archive, data + total, (unsigned) (size - total));

            if (n <= 0)
                break;

            total += n;
        }

        // One more read must meet the end, or the entry is longer than its directory says.
        unsigned char extra = 0;
        const bool atEnd = total == size && unzReadCurrentFile (archive, &extra, 1) == 0;
        const int closed = unzCloseCurrentFile (archive);
        entryOpen = false;

        if (! atEnd)
        {
            Log::error ("PackageZip::readFile(): can't read file\n");
            return 0;
        }

        if (closed == UNZ_CRCERROR)
        {
            Log::error ("PackageZip::readFile(): CRC error\n");
            return 0;
        }

        return 1;
    }
}
