#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** A cursor over a byte buffer that reads bit fields, each byte from its most significant
        bit down. A bit asked for at or past the end does not move the cursor and reads as if
        every bit from its place upwards were set, so a short byte reads 0xFF and a short
        field reads negative.
    */
    class GPXBitReader
    {
    public:
        GPXBitReader (const void* bytes, size_t numBytes);

        /** n bits, the first read being the most significant; 0 when n is 0 or less. */
        int readBits (int n) noexcept;

        /** n bits, the first read being the least significant; 0 when n is 0 or less. */
        int readBitsReversed (int n) noexcept;

        /** n bytes, each read as 8 bits; empty when n is 0 or less. */
        juce::MemoryBlock readBytes (int n);

        int getLength() const noexcept                     { return length; }
        juce::int64 getBitPosition() const noexcept         { return bitPosition; }
        juce::int64 getBytePosition() const noexcept        { return bitPosition / 8; }
        const juce::uint8* getData() const noexcept         { return static_cast<const juce::uint8*> (bytes.getData()); }

    private:
        /** The 64 bits from the byte that holds the bit position on, most significant first;
            bytes past the end read as zero. */
        juce::uint64 peekWord() const noexcept;

        /** n bits (1 to 31) that all lie in the buffer, the first read being the most significant. */
        juce::uint32 takeBits (int n) noexcept;

        /** The next bit, or -1 at the end. */
        int readBit() noexcept
        {
            const auto index = bitPosition >> 3;

            if (index >= length)
                return -1;

            const auto bit = (getData()[index] >> (7 - (int) (bitPosition & 7))) & 1;
            ++bitPosition;
            return bit;
        }

        int length = 0;
        juce::int64 bitPosition = 0;
        juce::MemoryBlock bytes;

        JUCE_DECLARE_NON_COPYABLE (GPXBitReader)
    };
}
