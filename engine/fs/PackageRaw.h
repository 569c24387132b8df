#pragma once

#include "engine/core/Str.h"
#include "engine/fs/Package.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kvn
{
    /** The engine's own archive ("blob"): a plain header (magic "blob", version) followed by
        entries whose names, sizes and zlib-compressed contents are scrambled with a keyed
        state and protected by CRC-32 checks.

        Each entry is: name CRC, name bytes and a zero, size, stored length twice, data CRC,
        stored bytes. The state runs on from entry to entry through the names and sizes; a data
        block starts from its entry's header state and its progress is dropped, so any entry can
        be read alone by seeking to it and restoring that state.

        The directory is read once by load(); lengths and sizes are checked against the bytes
        left and a sane cap before anything is allocated. Not thread-safe: the file system uses
        a package from one thread at a time.
    */
    class PackageRaw : public Package
    {
    public:
        /** The byte source of a package. */
        class FileImplBase
        {
        public:
            virtual ~FileImplBase() = default;
            virtual int open (const char* name, const char* mode) = 0;
            virtual int close() = 0;
            /** Four bytes as a little-endian integer (0 when they cannot be read). */
            virtual int readInt() = 0;
            virtual int writeInt (int value) = 0;
            virtual int getSize() = 0;
            virtual int tell() = 0;
            virtual int seekCur (int offset) = 0;
            virtual int seekSet (int offset) = 0;
            virtual std::size_t read (void* ptr, std::size_t size, std::size_t count) = 0;
            virtual std::size_t write (const void* ptr, std::size_t size, std::size_t count) = 0;
        };

        /** A closed package that will use key (may be empty) for its scrambler. */
        explicit PackageRaw (const char* key);
        ~PackageRaw() override;

        PackageRaw (const PackageRaw&) = delete;
        PackageRaw& operator= (const PackageRaw&) = delete;

        /** Opens the package at path and reads its directory; 1 on success. */
        int load (const char* path);

        /** Opens path for appending entries with writeFile() after a header written by the
            caller; 1 on success. */
        int create (const char* path);

        /** Closes the file and forgets the directory. */
        void close();

        int getNumFiles() const override                    { return (int) directory.size(); }
        const char* getFileName (int index) const override  { return directory[(std::size_t) index].name.get(); }
        int selectFile (const char* name, int& size) override;
        int readFile (unsigned char* data, int size) override;
        int writeFile (const char* name, const unsigned char* data, int size) override;

        /** The byte source for path. */
        virtual FileImplBase* createFileImpl (const char* path, bool forReading);

        /** Magic at offset 0: the ASCII bytes "blob" read as a little-endian integer. */
        static constexpr int magic = 'b' | ('l' << 8) | ('o' << 16) | ('b' << 24);

        /** Newest version this reader accepts. */
        static constexpr int maxVersion = 848;

        /** Longest stored name including its terminating zero. */
        static constexpr int maxNameBytes = 1024;

    private:
        struct Entry
        {
            Str name;
            std::uint32_t headerState = 0;
            int offset = 0;
            int size = 0;
        };

        void advance() noexcept;
        unsigned char scrambleByte (unsigned char plain, unsigned char previous, int position) noexcept;
        unsigned char descrambleByte (unsigned char stored, unsigned char previous, int position) noexcept;

        int read_int();
        void write_int (int value);
        Str read_string();
        void write_string (const char* name);
        std::vector<unsigned char> read_data (int limit);
        void write_data (const unsigned char* data, int size);

        int opened = 0;
        std::unique_ptr<FileImplBase> file;
        Str key;
        std::uint32_t state;
        std::vector<Entry> directory;
        std::map<Str, int> names;
        int selected = -1;
    };
}
