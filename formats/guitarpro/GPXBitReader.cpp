#include "formats/guitarpro/GPXBitReader.h"

namespace pvl
{
    GPXBitReader::GPXBitReader (const void* data, size_t numBytes)
        : length ((int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max()))
    {
        if (length > 0)
            bytes.append (data, (size_t) length);
    }

    int GPXBitReader::readBits (int n) noexcept
    {
        if (n <= 0)
            return 0;

        n = juce::jmin (n, 31);
        juce::uint32 value = 0;

        for (int i = n - 1; i >= 0; --i)
        {
            const auto bit = readBit();

            if (bit < 0)
                value |= ~0u << i;
            else
                value |= (juce::uint32) bit << i;
        }

        return (int) value;
    }

    int GPXBitReader::readBitsReversed (int n) noexcept
    {
        if (n <= 0)
            return 0;

        n = juce::jmin (n, 31);
        juce::uint32 value = 0;

        for (int i = 0; i < n; ++i)
        {
            const auto bit = readBit();

            if (bit < 0)
                value |= ~0u << i;
            else
                value |= (juce::uint32) bit << i;
        }

        return (int) value;
    }

    juce::MemoryBlock GPXBitReader::readBytes (int n)
    {
        juce::MemoryBlock block;

        if (n <= 0)
            return block;

        block.setSize ((size_t) n);
        auto* out = static_cast<juce::uint8*> (block.getData());

        for (int i = 0; i < n; ++i)
            out[i] = (juce::uint8) readBits (8);

        return block;
    }
}
