#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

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
