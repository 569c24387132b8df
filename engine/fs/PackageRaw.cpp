#include "engine/fs/PackageRaw.h"
#include "engine/core/Crc32.h"
#include "engine/core/Log.h"
#include "engine/fs/FileImplFile.h"

#include <zlib.h>

#include <cstring>

namespace kvn
{
    namespace
    {
        // The scrambler: a 31-bit multiplicative congruential generator (modulus 2^31 - 1).
        constexpr std::uint32_t rawInitialState = 0x1d872b41u;
        constexpr std::uint64_t rawMultiplier = 48271u;
        constexpr std::uint64_t rawModulus = 2147483647u;
        constexpr int rawByteOrder[4] = { 1, 3, 0, 2 };

        // Thrown by the reading and writing routines, caught by the public operations.
        struct RawPackageError
        {
            const char* text;
        };

        unsigned char rotateLeft (unsigned char v, int n) noexcept     { n &= 7; return (unsigned char) ((v << n) | (v >> ((8 - n) & 7))); }
        unsigned char rotateRight (unsigned char v, int n) noexcept    { n &= 7; return (unsigned char) ((v >> n) | (v << ((8 - n) & 7))); }
    }

    PackageRaw::PackageRaw (const char* k)
        : key (k != nullptr ? k : ""), state (rawInitialState)
    {
    }

    PackageRaw::~PackageRaw()
    {
        close();
    }

    PackageRaw::FileImplBase* PackageRaw::createFileImpl (const char*, bool)
    {
        return new FileImplFile();
    }

    //==============================================================================
    void PackageRaw::advance() noexcept
    {
        // x mod (2^31 - 1) without a division: fold the high bits onto the low ones.
        const std::uint64_t product = (std::uint64_t) state * rawMultiplier;
        std::uint64_t folded = (product & rawModulus) + (product >> 31);

        if (folded >= rawModulus)
            folded -= rawModulus;

        state = (std::uint32_t) folded;
    }

    unsigned char PackageRaw::scrambleByte (unsigned char plain, unsigned char previous, int position) noexcept
    {
        const unsigned char mask = (unsigned char) ((state >> 7) ^ (std::uint32_t) previous ^ (std::uint32_t) (position * 29));
        advance();
        advance();
        return (unsigned char) (plain ^ mask);
    }

    unsigned char PackageRaw::descrambleByte (unsigned char stored, unsigned char previous, int position) noexcept
    {
        return scrambleByte (stored, previous, position);
    }

    int PackageRaw::read_int()
    {
        unsigned char stored[4];

        if (file->read (stored, 1, 4) != 4)
            throw RawPackageError { "PackageRaw::read_int(): end of file\n" };

        std::uint32_t value = 0;

        for (int i = 0; i < 4; ++i)
        {
            const unsigned char plain = (unsigned char) (rotateRight (stored[i], (int) (state >> 11)) ^ (unsigned char) (state >> 3));
            value |= (std::uint32_t) plain << (8 * rawByteOrder[i]);
            advance();

            if (key.size() > 0)
            {
                state ^= (std::uint32_t) (unsigned char) key[(int) (state % (std::uint32_t) key.size())] << ((i & 3) * 5);
                state = state % (std::uint32_t) (rawModulus - 1) + 1;
            }
        }

        return (int) value;
    }

    void PackageRaw::write_int (int v)
    {
        const std::uint32_t value = (std::uint32_t) v;
        unsigned char stored[4];

        for (int i = 0; i < 4; ++i)
        {
            const unsigned char plain = (unsigned char) (value >> (8 * rawByteOrder[i]));
            stored[i] = rotateLeft ((unsigned char) (plain ^ (unsigned char) (state >> 3)), (int) (state >> 11));
            advance();

            if (key.size() > 0)
            {
                state ^= (std::uint32_t) (unsigned char) key[(int) (state % (std::uint32_t) key.size())] << ((i & 3) * 5);
                state = state % (std::uint32_t) (rawModulus - 1) + 1;
            }
        }

        if (file->write (stored, 1, 4) != 4)
            throw RawPackageError { "PackageRaw::write_int(): can't write int\n" };
    }

    Str PackageRaw::read_string()
    {
        const int storedCrc = read_int();
        char name[maxNameBytes];
        unsigned char previous = 0;

        for (int i = 0;; ++i)
        {
            if (i >= maxNameBytes)
                throw RawPackageError { "PackageRaw::read_string(): buffer overflow\n" };

            unsigned char stored = 0;

            if (file->read (&stored, 1, 1) != 1)
                throw RawPackageError { "PackageRaw::read_string(): end of file\n" };

            const unsigned char plain = descrambleByte (stored, previous, i);
            name[i] = (char) plain;
            previous = plain;

            if (plain == 0)
            {
                if (crc32 (name, i) != storedCrc)
                    throw RawPackageError { "PackageRaw::read_string(): CRC error\n" };

                return Str (name);
            }
        }
    }

    void PackageRaw::write_string (const char* name)
    {
        const int length = (int) std::strlen (name);
        write_int (crc32 (name, length));
        unsigned char previous = 0;

        for (int i = 0; i <= length; ++i)
        {
            const unsigned char plain = (unsigned char) name[i];
            const unsigned char stored = scrambleByte (plain, previous, i);
            previous = plain;

            if (file->write (&stored, 1, 1) != 1)
                throw RawPackageError { "PackageRaw::write_string(): can't write string\n" };
        }
    }

    std::vector<unsigned char> PackageRaw::read_data (int limit)
    {
        const int length = read_int();

        if (read_int() != length)
            throw RawPackageError { "PackageRaw::read_data(): bad data size\n" };

        const int storedCrc = read_int();

        // Check the claimed length against the bytes left before allocating.
        if (length < 0 || length > limit)
            throw RawPackageError { "PackageRaw::read_data(): end of file\n" };

        std::vector<unsigned char> data ((std::size_t) length);

        if (length > 0 && file->read (data.data(), 1, (std::size_t) length) != (std::size_t) length)
            throw RawPackageError { "PackageRaw::read_data(): end of file\n" };

        unsigned char previous = 0;

        for (int i = 0; i < length; ++i)
        {
            data[(std::size_t) i] = descrambleByte (data[(std::size_t) i], previous, i);
            previous = data[(std::size_t) i];
        }

        if (crc32 (data.data(), length) != storedCrc)
            throw RawPackageError { "PackageRaw::read_data(): CRC error\n" };

        return data;
    }

    void PackageRaw::write_data (const unsigned char* data, int length)
    {
        write_int (length);
        write_int (length);
        write_int (crc32 (data, length));

        std::vector<unsigned char> stored ((std::size_t) length);
        unsigned char previous = 0;

        for (int i = 0; i < length; ++i)
        {
            stored[(std::size_t) i] = scrambleByte (data[i], previous, i);
            previous = data[i];
        }

        if (length > 0 && file->write (stored.data(), 1, (std::size_t) length) != (std::size_t) length)
            throw RawPackageError { "PackageRaw::write_data(): can't write data\n" };
    }

    //==============================================================================
    int PackageRaw::load (const char* path)
    {
        close();
        file.reset (createFileImpl (path, true));

        if (file == nullptr || ! file->open (path, "rb"))
        {
            file.reset();
            Log::error ("PackageRaw::load() can't open \"%s\" file\n", path);
            return 0;
        }

        const int fileMagic = file->readInt();

        if (fileMagic != magic)
        {
            Log::error ("PackageRaw::load(): wrong magic 0x%x in \"%s\" file\n", (unsigned) fileMagic, path);
            close();
            return 0;
        }

        const int version = file->readInt();

        if (version > maxVersion)
        {
            Log::error ("PackageRaw::load(): unsupported version 0x%x in \"%s\" file\n", (unsigned) version, path);
            close();
            return 0;
        }

        try
        {
            opened = 1;
            const int fileSize = file->getSize();
            std::uint32_t remaining = (std::uint32_t) fileSize;

            while (remaining > 8)
            {
                const int start = file->tell();
                Str name = read_string();
                const int size = read_int();

                Entry entry;
                entry.name = name;
                entry.headerState = state;
                entry.size = size;

                const int length = read_int();

                if (read_int() != length)
                    throw RawPackageError { "PackageRaw::load(): bad file size\n" };

                state = entry.headerState;
                entry.offset = file->tell() - 8;

                const int left = fileSize - file->tell() - 4;

                if (length < 0 || length > left)
                    throw RawPackageError { "PackageRaw::read_data(): end of file\n" };

                if (! isSaneSize (size, length))
                    throw RawPackageError { "PackageRaw::read_data(): bad data size\n" };

                file->seekCur (length + 4);
                names[name] = (int) directory.size();
                directory.push_back (std::move (entry));

                const int end = file->tell();

                if (end <= start)
                    throw RawPackageError { "PackageRaw::read_int(): end of file\n" };

                remaining -= (std::uint32_t) (end - start);
            }

            return 1;
        }
        catch (const RawPackageError& e)
        {
            Log::error ("%s PackageRaw::load(): can't load \"%s\" file\n", e.text, path);
        }

        close();
        return 0;
    }

    int PackageRaw::create (const char* path)
    {
        close();
        file.reset (createFileImpl (path, false));

        if (file == nullptr || ! file->open (path, "ab"))
        {
            file.reset();
            Log::error ("PackageRaw::create(): can't open \"%s\" file\n", path);
            return 0;
        }

        opened = 1;
        return 1;
    }

    void PackageRaw::close()
    {
        if (opened && file != nullptr)
            file->close();

        state = rawInitialState;
        opened = 0;
        directory.clear();
        names.clear();
        selected = -1;
        file.reset();
    }

    int PackageRaw::selectFile (const char* name, int& size)
    {
        const auto found = names.find (Str (name));

        if (found == names.end())
        {
            Log::error ("PackageRaw::selectFile(): can't find \"%s\" file\n", name);
            return 0;
        }

        selected = found->second;
        size = directory[(std::size_t) selected].size;
        return 1;
    }

    int PackageRaw::readFile (unsigned char* data, int size)
    {
        if (selected < 0 || selected >= (int) directory.size() || file == nullptr)
        {
            Log::error ("PackageRaw::readFile(): no file is selected\n");
            return 0;
        }

        const Entry& entry = directory[(std::size_t) selected];

        try
        {
            if (size != entry.size)
                throw RawPackageError { "PackageFile::readFile(): bad buffer size\n" };

            file->seekSet (entry.offset);
            state = entry.headerState;

            const int limit = file->getSize() - entry.offset - 12;
            const std::vector<unsigned char> stored = read_data (limit);
            state = entry.headerState;

            uLongf length = (uLongf) size;
            unsigned char empty = 0;
            const int result = uncompress (size > 0 ? data : &empty, &length, stored.data(), (uLong) stored.size());

            if (result != Z_OK)
                throw RawPackageError { "PackageRaw::readFile(): can't decompress file\n" };

            if (length != (uLongf) size)
                throw RawPackageError { "PackageRaw::readFile(): bad file size\n" };

            return 1;
        }
        catch (const RawPackageError& e)
        {
            Log::error ("%s PackageRaw::readFile(): can't read \"%s\" file\n", e.text, entry.name.get());
        }

        return 0;
    }

    int PackageRaw::writeFile (const char* name, const unsigned char* data, int size)
    {
        try
        {
            if (names.find (Str (name)) != names.end())
                throw RawPackageError { "PackageRaw::writeFile(): file is already defined\n" };

            if (file == nullptr || size < 0)
                throw RawPackageError { "PackageRaw::write_int(): can't write int\n" };

            uLongf length = (uLongf) (size + (size >> 14) + (size >> 12) + 11);
            std::vector<unsigned char> packed ((std::size_t) length);
            const unsigned char empty = 0;

            if (compress2 (packed.data(), &length, size > 0 ? data : &empty, (uLong) size, Z_DEFAULT_COMPRESSION) != Z_OK)
                throw RawPackageError { "PackageRaw::writeFile(): can't compress file\n" };

            write_string (name);
            write_int (size);
            const std::uint32_t headerState = state;
            write_data (packed.data(), (int) length);
            state = headerState;

            Entry entry;
            entry.name = name;
            entry.headerState = headerState;
            entry.size = size;
            names[entry.name] = (int) directory.size();
            directory.push_back (std::move (entry));
            return 1;
        }
        catch (const RawPackageError& e)
        {
            Log::error ("%s PackageRaw::writeFile(): can't write \"%s\" file\n", e.text, name);
        }

        return 0;
    }
}
