#include "formats/guitarpro/GPXBitReader.h"

#include <cstring>

namespace pvl
{
    GPXBitReader::GPXBitReader (const void* data, size_t numBytes)
        : length ((int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max()))
    {
        if (length > 0)
            bytes.append (data, (size_t) length);
    }

    juce::uint64 GPXBitReader::peekWord() const noexcept
    {
        const auto index = bitPosition >> 3;
        const auto* p = getData() + index;

        if (index + 8 <= length)
            return juce::ByteOrder::bigEndianInt64 (p);

        juce::uint64 word = 0;

        for (int i = 0; i < 8; ++i)
            word = (word << 8) | (index + i < length ? p[i] : 0u);

        return word;
    }

    juce::uint32 GPXBitReader::takeBits (int n) noexcept
    {
        // At most 7 bits of the first byte are behind the position, so 64 bits hold any field.
        const auto value = (juce::uint32) ((peekWord() << (bitPosition & 7)) >> (64 - n));
        bitPosition += n;
        return value;
    }

    int GPXBitReader::readBits (int n) noexcept
    {
        if (n <= 0)
            return 0;

        n = juce::jmin (n, 31);

        if (bitPosition + n <= (juce::int64) length * 8)
            return (int) takeBits (n);

        // The field runs past the end: the bits that are there, then every missing one set.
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

        if (bitPosition + n <= (juce::int64) length * 8)
        {
            // The same bits, mirrored: the first read becomes the least significant.
            auto v = takeBits (n) << (32 - n);
            v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
            v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
            v = ((v >> 4) & 0x0f0f0f0fu) | ((v & 0x0f0f0f0fu) << 4);
            return (int) juce::ByteOrder::swap (v);
        }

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
        int i = 0;

        // On a byte boundary the bytes that are there are copied as they are.
        if ((bitPosition & 7) == 0)
        {
            const auto index = bitPosition >> 3;
            const auto whole = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, (juce::int64) length - index);

            if (whole > 0)
                std::memcpy (out, getData() + index, (size_t) whole);

            bitPosition += (juce::int64) whole * 8;
            i = whole;
        }

        for (; i < n; ++i)
            out[i] = (juce::uint8) readBits (8);

        return block;
    }
}
