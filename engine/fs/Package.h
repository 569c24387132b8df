#pragma once

namespace kvn
{
    /** An archive the file system can mount: a list of named files read one at a time by
        selecting a name and then reading exactly the size selectFile() reported.
        Every operation reports its failures through the engine log and gives 0.
    */
    class Package
    {
    public:
        virtual ~Package() = default;

        /** Number of entries (a name stored twice counts twice). */
        virtual int getNumFiles() const = 0;

        /** The stored name of entry index. */
        virtual const char* getFileName (int index) const = 0;

        /** Makes name the entry the next readFile() reads and gives its size; 1 on success. */
        virtual int selectFile (const char* name, int& size) = 0;

        /** Reads the whole selected entry into data, which holds size bytes; 1 on success. */
        virtual int readFile (unsigned char* data, int size) = 0;

        /** Appends an entry; 1 on success. */
        virtual int writeFile (const char* name, const unsigned char* data, int size) = 0;

        /** Largest entry a package may unpack. */
        static constexpr int maxFileSize = 256 * 1024 * 1024;

        /** Most bytes zlib can make of one stored byte. */
        static constexpr long long maxInflateRatio = 1032;

        /** True when a stored entry of storedBytes may claim to unpack to size bytes. */
        static bool isSaneSize (long long size, long long storedBytes) noexcept
        {
            return size >= 0 && size <= maxFileSize && size <= storedBytes * maxInflateRatio;
        }

        /** True when an entry name may be mounted: relative, without a drive letter and
            without a ".." component, so it can never name a place outside the package. */
        static bool isSafeName (const char* name) noexcept;
    };
}
