#pragma once

#include "engine/core/Str.h"
#include "engine/fs/Package.h"

#include <map>
#include <vector>

namespace kvn
{
    /** A zip archive read through minizip, with the file system's package key as the password
        of encrypted entries. Read-only; one entry is open between selectFile() and readFile().
        An entry whose bytes fail the archive's CRC check is not delivered.

        The system's minizip is built without decryption, so an encrypted entry is read raw and
        decrypted with minizip's own traditional-encryption routines (crypt.h), then inflated
        and checked here; sizes are checked against the stored bytes before anything is read.
    */
    class PackageZip : public Package
    {
    public:
        /** A closed package; a non-empty key is the archive password. */
        explicit PackageZip (const char* key);
        ~PackageZip() override;

        PackageZip (const PackageZip&) = delete;
        PackageZip& operator= (const PackageZip&) = delete;

        /** Opens the archive at path (straight from the disk) and lists its entries; 1 on success. */
        int load (const char* path);

        /** Closes the archive and forgets the entries. */
        void close();

        int getNumFiles() const override                    { return (int) names.size(); }
        const char* getFileName (int index) const override  { return names[(std::size_t) index].get(); }
        int selectFile (const char* name, int& size) override;
        int readFile (unsigned char* data, int size) override;
        int writeFile (const char*, const unsigned char*, int) override    { return 0; }

        /** Longest entry name kept; longer names are cut. */
        static constexpr int maxNameBytes = 4095;

    private:
        void* archive = nullptr;
        long long archiveSize = 0;
        Str key;
        std::vector<Str> names;
        std::map<Str, long> entries;
        bool entryOpen = false;

        // The decrypted bytes of the selected encrypted entry.
        std::vector<unsigned char> decrypted;
        bool selectedDecrypted = false;

        bool readEncrypted (const char* name, unsigned long crc, int method, long long storedSize, long long size);
    };
}
