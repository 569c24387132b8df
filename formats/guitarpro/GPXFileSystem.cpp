#include "formats/guitarpro/GPXFileSystem.h"

#include "app/OutsideText.h"

#include <cstring>

namespace pvl
{
    namespace
    {
        juce::int32 readLittleEndian (const juce::uint8* p) noexcept
        {
            return (juce::int32) ((juce::uint32) p[0] | ((juce::uint32) p[1] << 8)
                                  | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24));
        }

        constexpr int entryType = 2;
        constexpr int nameOffset = 4;
        constexpr int nameBytes = 127;
        constexpr int sizeOffset = 140;
        constexpr int listOffset = 148;
    }

    GPXFileSystem::GPXFileSystem (std::shared_ptr<juce::InputStream> in)
        : input (std::move (in))
    {
        if (input == nullptr)
            return;

        // A stream of fewer than four bytes keeps a magic of zero, which no form accepts.
        juce::uint8 head[4] = {};

        if (input->read (head, 4) == 4)
            magic = readLittleEndian (head);
    }

    GPXFileSystem::~GPXFileSystem() = default;

    bool GPXFileSystem::isValid() const noexcept
    {
        return magic == magicBCFS || magic == magicBCFZ;
    }

    bool GPXFileSystem::load()
    {
        if (input == nullptr || ! isValid())
            return false;

        const auto remaining = input->getNumBytesRemaining();

        if (remaining > maxUnpackedBytes)
            return false;

        juce::MemoryBlock bytes;
        input->readIntoMemoryBlock (bytes, (ssize_t) (maxUnpackedBytes + 1));

        if ((juce::int64) bytes.getSize() > maxUnpackedBytes)
            return false;

        GPXBitReader reader (bytes.getData(), bytes.getSize());
        return parse (magic, reader);
    }

    bool GPXFileSystem::parse (juce::int32 magicValue, GPXBitReader& reader)
    {
        gatheredBytes = 0;
        return parseBody (magicValue, reader, 0);
    }

    bool GPXFileSystem::parseBody (juce::int32 magicValue, GPXBitReader& reader, int depth)
    {
        if (magicValue == magicBCFS)
            return scanSectors (reader.getData(), reader.getLength());

        if (magicValue == magicBCFZ && depth < maxPackingDepth)
            return decode (reader, depth);

        return false;
    }

    //==============================================================================
    bool GPXFileSystem::scanSectors (const juce::uint8* data, juce::int64 size)
    {
        for (juce::int64 s = 1; s * sectorSize + 3 < size;)
        {
            const auto entryStart = s * sectorSize;

            if (readLittleEndian (data + entryStart) != entryType)
            {
                ++s;
                continue;
            }

            if (entryStart + listOffset > size || (int) entries.size() >= maxEntries)
                return false;

            auto file = std::make_shared<GPXFile>();

            const auto* name = data + entryStart + nameOffset;
            int nameLength = 0;

            while (nameLength < nameBytes && name[nameLength] != 0)
                ++nameLength;

            file->name = cmn::OutsideText::fromBytes (name, nameLength);

            const auto fileSize = readLittleEndian (data + entryStart + sizeOffset);

            // First check the whole list, then copy its sectors in one go.
            const auto listStart = entryStart + listOffset;
            juce::int64 count = 0;
            juce::int64 last = 0;

            for (auto p = listStart;; p += 4)
            {
                if (p + 4 > size)
                    return false;

                const auto m = (juce::int64) readLittleEndian (data + p);

                if (m == 0)
                    break;

                if (m < 0 || (m + 1) * sectorSize > size)
                    return false;

                ++count;
                last = m;
                gatheredBytes += sectorSize;

                if (gatheredBytes > maxUnpackedBytes)
                    return false;
            }

            file->data.setSize ((size_t) (count * sectorSize));
            auto* out = static_cast<juce::uint8*> (file->data.getData());

            for (juce::int64 k = 0; k < count; ++k)
                std::memcpy (out + k * sectorSize, data + readLittleEndian (data + listStart + 4 * k) * (juce::int64) sectorSize,
                             (size_t) sectorSize);

            if (last == 0)
            {
                ++s;
                continue;
            }

            // The scan goes on behind the entry's last sector; one that lies at or before the
            // entry itself would bring it back round.
            if (last <= s)
                return false;

            if ((juce::int64) file->data.getSize() >= (juce::int64) fileSize)
                entries.push_back (std::move (file));

            s = last + 1;
        }

        return true;
    }

    bool GPXFileSystem::unpack (GPXBitReader& reader, std::vector<juce::uint8>& out)
    {
        const auto lengthBytes = reader.readBytes (4);
        const auto storedLength = (juce::int64) readLittleEndian (static_cast<const juce::uint8*> (lengthBytes.getData()));

        // The format's writers store the unpacked size here: room for it (within the cap) saves
        // regrowing a large output; reserved pages cost nothing until written.
        out.clear();
        out.reserve ((size_t) juce::jlimit ((juce::int64) 256, maxUnpackedBytes, storedLength));

        while (reader.getBytePosition() < reader.getLength() && reader.getBytePosition() < storedLength)
        {
            if (reader.readBits (1) == 1)
            {
                const auto w = reader.readBits (4);
                const auto offset = reader.readBitsReversed (w);
                const auto length = reader.readBitsReversed (w);

                if (offset <= 0 || length <= 0)
                    continue;

                // A copy reaches only into what has been produced so far.
                if ((size_t) offset > out.size())
                    return false;

                const auto n = (size_t) juce::jmin (offset, length);

                if ((juce::int64) (out.size() + n) > maxUnpackedBytes)
                    return false;

                // n never exceeds the offset, so source and destination do not overlap.
                const auto from = out.size() - (size_t) offset;
                out.resize (out.size() + n);
                std::memcpy (out.data() + out.size() - n, out.data() + from, n);
            }
            else
            {
                const auto count = reader.readBitsReversed (2);

                if ((juce::int64) out.size() + juce::jmax (0, count) > maxUnpackedBytes)
                    return false;

                for (int i = 0; i < count; ++i)
                    out.push_back ((juce::uint8) reader.readBits (8));
            }
        }

        return true;
    }

    bool GPXFileSystem::decode (GPXBitReader& reader, int depth)
    {
        std::vector<juce::uint8> out;

        if (! unpack (reader, out) || out.size() < 4)
            return false;

        const auto innerMagic = readLittleEndian (out.data());
        GPXBitReader inner (out.data() + 4, out.size() - 4);
        out = {};
        return parseBody (innerMagic, inner, depth + 1);
    }

    //==============================================================================
    std::unique_ptr<juce::MemoryInputStream> GPXFileSystem::openFile (const juce::String& name) const
    {
        for (const auto& entry : entries)
            if (entry->name.equalsIgnoreCase (name))
                return std::make_unique<juce::MemoryInputStream> (entry->data, true);

        return nullptr;
    }
}
