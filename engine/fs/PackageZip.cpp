#include "engine/fs/PackageZip.h"
#include "engine/core/Log.h"

#include <unzip.h>
#include <zlib.h>

#include <cstring>
#include <sys/stat.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <crypt.h>
#pragma GCC diagnostic pop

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

        struct stat info {};
        archiveSize = stat (path, &info) == 0 ? (long long) info.st_size : 0;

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
        selectedDecrypted = false;
        decrypted.clear();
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

        selectedDecrypted = false;
        decrypted.clear();

        if (unzSetOffset (archive, (uLong) found->second) != UNZ_OK)
        {
            Log::error ("PackageZip::selectFile(): can't locate \"%s\" file\n", name);
            return 0;
        }

        unz_file_info64 info {};

        if (unzGetCurrentFileInfo64 (archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        {
            Log::error ("PackageZip::selectFile(): can't get \"%s\" file info\n", name);
            return 0;
        }

        // The stored bytes must fit in the archive, and what they unpack to must be possible.
        if ((long long) info.compressed_size > archiveSize
             || ! isSaneSize ((long long) info.uncompressed_size, (long long) info.compressed_size))
        {
            Log::error ("PackageZip::selectFile(): bad \"%s\" file size\n", name);
            return 0;
        }

        const bool encrypted = (info.flag & 1) != 0;
        int method = 0;
        int level = 0;

        // Encrypted entries are read raw (the library cannot decrypt), the others decoded.
        if ((encrypted && key.size() == 0)
            || unzOpenCurrentFile3 (archive, &method, &level, encrypted ? 1 : 0, nullptr) != UNZ_OK)
        {
            Log::error ("PackageZip::selectFile(): can't open \"%s\" file\n", name);
            return 0;
        }

        entryOpen = true;

        if (encrypted && ! readEncrypted (name, info.crc, method, (long long) info.compressed_size, (long long) info.uncompressed_size))
            return 0;

        size = (int) info.uncompressed_size;
        return 1;
    }

    bool PackageZip::readEncrypted (const char* name, unsigned long crc, int method, long long storedSize, long long size)
    {
        constexpr int headerSize = 12;

        if (storedSize < headerSize || storedSize > (long long) maxFileSize + headerSize || (method != 0 && method != Z_DEFLATED))
        {
            Log::error ("PackageZip::selectFile(): can't open \"%s\" file\n", name);
            return false;
        }

        std::vector<unsigned char> stored ((std::size_t) storedSize);
        long long total = 0;

        while (total < storedSize)
        {
            const int n = unzReadCurrentFile (archive, stored.data() + total, (unsigned) (storedSize - total));

            if (n <= 0)
                break;

            total += n;
        }

        unzCloseCurrentFile (archive);
        entryOpen = false;

        unsigned long table[256];
        const z_crc_t* zlibTable = get_crc_table();

        for (int i = 0; i < 256; ++i)
            table[i] = zlibTable[i];

        unsigned long keys[3];
        init_keys (key.get(), keys, table);

        for (unsigned char& c : stored)
        {
            int value = c;
            zdecode (keys, table, value);
            c = (unsigned char) value;
        }

        decrypted.assign ((std::size_t) size, 0);
        bool unpacked = total == storedSize;

        if (unpacked && method == 0)
        {
            unpacked = storedSize - headerSize == size;

            if (unpacked && size > 0)
                std::memcpy (decrypted.data(), stored.data() + headerSize, (std::size_t) size);
        }
        else if (unpacked)
        {
            z_stream stream {};
            unpacked = inflateInit2 (&stream, -MAX_WBITS) == Z_OK;

            if (unpacked)
            {
                unsigned char spare = 0;
                stream.next_in = stored.data() + headerSize;
                stream.avail_in = (uInt) (storedSize - headerSize);
                stream.next_out = size > 0 ? decrypted.data() : &spare;
                stream.avail_out = (uInt) size;
                unpacked = inflate (&stream, Z_FINISH) == Z_STREAM_END && (long long) stream.total_out == size;
                inflateEnd (&stream);
            }
        }

        // A wrong key gives bytes that fail the entry's CRC.
        if (! unpacked || ::crc32 (0L, decrypted.data(), (uInt) size) != crc)
        {
            decrypted.clear();
            Log::error ("PackageZip::selectFile(): can't open \"%s\" file\n", name);
            return false;
        }

        selectedDecrypted = true;
        return true;
    }

    int PackageZip::readFile (unsigned char* data, int size)
    {
        if (selectedDecrypted)
        {
            selectedDecrypted = false;

            if ((std::size_t) size != decrypted.size())
            {
                Log::error ("PackageZip::readFile(): can't read file\n");
                return 0;
            }

            if (size > 0)
                std::memcpy (data, decrypted.data(), decrypted.size());

            decrypted.clear();
            return 1;
        }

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
