#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pvl
{
    /** Little-endian reads of the built-in sound-bank format; every read fails when the stream
        ends early, and strings and counts are checked against the bytes left. */
    class SoundBankInput
    {
    public:
        /** Upper limit of a string's bytes. */
        static constexpr int maxStringLength = 4096;

        explicit SoundBankInput (juce::InputStream& s) : stream (s) {}

        bool readByte (uint8_t& v)       { return stream.read (&v, 1) == 1; }
        bool readBool (bool& v)          { uint8_t b = 0; if (! readByte (b)) return false; v = b != 0; return true; }
        bool readInt (int32_t& v)
        {
            uint8_t b[4];
            if (stream.read (b, 4) != 4)
                return false;
            v = (int32_t) ((uint32_t) b[0] | ((uint32_t) b[1] << 8) | ((uint32_t) b[2] << 16) | ((uint32_t) b[3] << 24));
            return true;
        }
        bool readDouble (double& v)
        {
            uint8_t b[8];
            if (stream.read (b, 8) != 8)
                return false;
            uint64_t bits = 0;
            for (int i = 7; i >= 0; --i)
                bits = (bits << 8) | b[i];
            std::memcpy (&v, &bits, 8);
            return true;
        }
        bool readString (juce::String& s)
        {
            std::string bytes;
            for (;;)
            {
                uint8_t c = 0;
                if (! readByte (c))
                    return false;
                if (c == 0)
                    break;
                if ((int) bytes.size() >= maxStringLength)
                    return false;
                bytes.push_back ((char) c);
            }
            s = juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
            return true;
        }

        int64_t bytesLeft() const        { return std::max<int64_t> (0, stream.getTotalLength() - stream.getPosition()); }

        /** Reads the zones of a preset or an instrument: the global zone when hasGlobal is set,
            then a count (at most maxZones) of zones; each zone is its name followed by what the
            zone's own readFromBank reads. */
        template <typename Zone, typename Samples>
        bool readZones (const Samples& samples, bool hasGlobal, int maxZones,
                        std::unique_ptr<Zone>& globalZone, std::vector<std::unique_ptr<Zone>>& zones)
        {
            if (hasGlobal)
            {
                juce::String zoneName;
                if (! readString (zoneName))
                    return false;
                globalZone = std::make_unique<Zone> (zoneName);
                if (! globalZone->readFromBank (stream, samples))
                    return false;
            }
            int32_t count = 0;
            if (! readInt (count) || count < 0 || count > maxZones || count > bytesLeft())
                return false;
            zones.reserve ((size_t) count);
            for (int i = 0; i < count; ++i)
            {
                juce::String zoneName;
                if (! readString (zoneName))
                    return false;
                auto zone = std::make_unique<Zone> (zoneName);
                if (! zone->readFromBank (stream, samples))
                    return false;
                zones.push_back (std::move (zone));
            }
            return true;
        }

        /** Inflates a zlib stream into exactly `size` bytes; false on any other length. */
        static bool inflateExactly (const juce::MemoryBlock& packed, void* dest, size_t size)
        {
            juce::MemoryInputStream source (packed, false);
            juce::GZIPDecompressorInputStream inflater (&source, false, juce::GZIPDecompressorInputStream::zlibFormat);
            size_t done = 0;
            auto* out = static_cast<char*> (dest);
            while (done < size)
            {
                const int n = inflater.read (out + done, (int) (size - done));
                if (n <= 0)
                    return false;
                done += (size_t) n;
            }
            char extra;
            return inflater.read (&extra, 1) <= 0;
        }

    private:
        juce::InputStream& stream;
    };
}
