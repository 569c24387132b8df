#include "platform/HandOverMessage.h"

#include <cstring>

namespace plat
{
    namespace
    {
        constexpr char opening[4] = { 'Q', 'S', 'H', '1' };

        /** Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF. */
        bool isStrictUtf8 (const std::uint8_t* bytes, size_t size)
        {
            for (size_t i = 0; i < size;)
            {
                const auto lead = bytes[i];

                if (lead < 0x80)
                {
                    ++i;
                    continue;
                }

                size_t length = 0;
                std::uint8_t low = 0x80, high = 0xbf;

                if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
                else if (lead == 0xe0)                  { length = 3; low = 0xa0; }
                else if (lead == 0xed)                  { length = 3; high = 0x9f; }
                else if (lead >= 0xe1 && lead <= 0xef)  length = 3;
                else if (lead == 0xf0)                  { length = 4; low = 0x90; }
                else if (lead == 0xf4)                  { length = 4; high = 0x8f; }
                else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
                else                                    return false;

                if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
                    return false;

                for (size_t k = 2; k < length; ++k)
                    if (bytes[i + k] < 0x80 || bytes[i + k] > 0xbf)
                        return false;

                i += length;
            }

            return true;
        }
    }

    juce::MemoryBlock HandOverMessage::encode (const juce::String& text)
    {
        const auto numTextBytes = text.getNumBytesAsUTF8();

        if (numTextBytes > maxTextBytes)
            return {};

        juce::MemoryBlock block (headerSize + numTextBytes);
        auto* bytes = static_cast<std::uint8_t*> (block.getData());
        std::memcpy (bytes, opening, sizeof (opening));

        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (std::uint8_t) ((numTextBytes >> (8 * i)) & 0xff);

        std::memcpy (bytes + headerSize, text.toRawUTF8(), numTextBytes);
        return block;
    }

    //==============================================================================
    HandOverMessage::Reader::State HandOverMessage::Reader::fail (const juce::String& reason)
    {
        state = State::failed;
        error = reason;
        text.clear();
        body.reset();
        return state;
    }

    HandOverMessage::Reader::State HandOverMessage::Reader::feed (const void* data, size_t numBytes)
    {
        if (state == State::failed || numBytes == 0)
            return state;

        if (state == State::complete)
            return fail ("bytes after the end of the message");

        auto* bytes = static_cast<const std::uint8_t*> (data);

        if (received < headerSize)
        {
            const auto taken = std::min (numBytes, headerSize - received);
            std::memcpy (header + received, bytes, taken);
            received += taken;
            bytes += taken;
            numBytes -= taken;

            // The opening is checked as soon as it can be, so that a stranger is refused early.
            if (std::memcmp (header, opening, std::min (received, sizeof (opening))) != 0)
                return fail ("not a hand-over message");

            if (received < headerSize)
                return state;

            textLength = (std::uint32_t) header[4] | ((std::uint32_t) header[5] << 8)
                       | ((std::uint32_t) header[6] << 16) | ((std::uint32_t) header[7] << 24);

            if (textLength > maxTextBytes)
                return fail ("a message of " + juce::String ((juce::uint64) textLength) + " bytes is over the limit");

            body.ensureSize (textLength);
        }

        const auto bodyReceived = received - headerSize;

        if (numBytes > textLength - bodyReceived)
            return fail ("bytes after the end of the message");

        body.copyFrom (bytes, (int) bodyReceived, numBytes);
        received += numBytes;

        if (received - headerSize < textLength)
            return state;

        const auto* textBytes = static_cast<const char*> (body.getData());

        if (textLength > 0 && std::memchr (textBytes, 0, textLength) != nullptr)
            return fail ("the command line holds a zero byte");

        if (! isStrictUtf8 (reinterpret_cast<const std::uint8_t*> (textBytes), textLength))
            return fail ("the command line is not valid UTF-8");

        text = textLength > 0 ? juce::String::fromUTF8 (textBytes, (int) textLength) : juce::String();
        body.reset();
        state = State::complete;
        return state;
    }
}
