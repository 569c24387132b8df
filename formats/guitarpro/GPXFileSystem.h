#pragma once

#include "formats/guitarpro/GPXBitReader.h"

#include <memory>
#include <vector>

namespace pvl
{
    /** The file system of a Guitar Pro 6 container: "BCFS", plain 4096-byte sectors, or
        "BCFZ", the same packed with a bit-level back-reference compression. Loading reads the
        whole container into memory and lists its entries with their data.

        The container's numbers are checked, not trusted: a sector, sector list, entry or copy
        that reaches outside its buffer, a scan that would not move forward, an unpacked size
        beyond maxUnpackedBytes, packing nested deeper than one inner level, or more than
        maxEntries entries make the load fail.
    */
    class GPXFileSystem
    {
    public:
        /** One entry: its name and all its sectors, in list order. */
        struct GPXFile
        {
            juce::MemoryBlock data;
            juce::String name;
        };

        /** Keeps the input and reads the magic, four little-endian bytes from its position. */
        explicit GPXFileSystem (std::shared_ptr<juce::InputStream> input);
        virtual ~GPXFileSystem();

        static constexpr juce::int32 magicBCFS = 0x53464342;
        static constexpr juce::int32 magicBCFZ = 0x5A464342;

        static constexpr int sectorSize = 4096;
        static constexpr juce::int64 maxUnpackedBytes = 64 * 1024 * 1024;
        static constexpr int maxEntries = 4096;
        static constexpr int maxPackingDepth = 2;

        juce::int32 getMagic() const noexcept                                   { return magic; }

        /** True when the magic is "BCFS" or "BCFZ". */
        bool isValid() const noexcept;

        /** Reads the rest of the input and parses it with the magic; false when the container
            is not one or is corrupt. */
        bool load();

        /** Parses the bytes of the reader (everything after the magic) and appends the
            entries found; false when the container is not one or is corrupt. */
        bool parse (juce::int32 magicValue, GPXBitReader& reader);

        const std::vector<std::shared_ptr<GPXFile>>& getEntries() const noexcept { return entries; }

        /** A stream over a copy of the first entry with the name (case ignored), or null. */
        std::unique_ptr<juce::MemoryInputStream> openFile (const juce::String& name) const;

        /** Unpacks a "BCFZ" bit stream (the stored length first) into the output; false when a
            copy reaches before the output's start or the output would pass maxUnpackedBytes. */
        static bool unpack (GPXBitReader& reader, std::vector<juce::uint8>& output);

    private:
        bool parseBody (juce::int32 magicValue, GPXBitReader& reader, int depth);
        bool scanSectors (const juce::uint8* data, juce::int64 size);
        bool decode (GPXBitReader& reader, int depth);

        std::shared_ptr<juce::InputStream> input;
        juce::int32 magic = 0;
        juce::int64 gatheredBytes = 0;
        std::vector<std::shared_ptr<GPXFile>> entries;

        JUCE_DECLARE_NON_COPYABLE (GPXFileSystem)
    };
}
