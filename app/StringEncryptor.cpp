#include "app/StringEncryptor.h"

#include <cstring>

namespace cmn
{
    namespace
    {
        constexpr size_t blockSize = 8;
        constexpr int maxKeyBytes = 72;

        juce::MemoryBlock keyOf (const juce::String& keyText)
        {
            juce::MemoryBlock key (keyText.toRawUTF8(), keyText.getNumBytesAsUTF8());

            // Blowfish needs at least one key byte.
            if (key.isEmpty())
                key.append ("", 1);

            return key;
        }

        std::uint32_t readWord (const std::uint8_t* bytes) noexcept
        {
            return ((std::uint32_t) bytes[0] << 24) | ((std::uint32_t) bytes[1] << 16) | ((std::uint32_t) bytes[2] << 8) | bytes[3];
        }

        void writeWord (std::uint32_t word, std::uint8_t* bytes) noexcept
        {
            bytes[0] = (std::uint8_t) (word >> 24);
            bytes[1] = (std::uint8_t) (word >> 16);
            bytes[2] = (std::uint8_t) (word >> 8);
            bytes[3] = (std::uint8_t) word;
        }

        int hexDigit (juce::juce_wchar c) noexcept
        {
            if (c >= '0' && c <= '9')  return (int) (c - '0');
            if (c >= 'a' && c <= 'f')  return (int) (c - 'a' + 10);
            if (c >= 'A' && c <= 'F')  return (int) (c - 'A' + 10);
            return -1;
        }
    }

    StringEncryptor::StringEncryptor (const juce::String& keyText) : StringEncryptor (keyOf (keyText))
    {
    }

    StringEncryptor::StringEncryptor (const juce::MemoryBlock& keyBytes)
        : cipher (keyBytes.getData(), juce::jlimit (1, maxKeyBytes, (int) keyBytes.getSize()))
    {
        jassert (! keyBytes.isEmpty() && keyBytes.getSize() <= (size_t) maxKeyBytes);
    }

    void StringEncryptor::encryptBlock (std::uint8_t* block) const
    {
        auto left = readWord (block), right = readWord (block + 4);
        cipher.encrypt (left, right);
        writeWord (left, block);
        writeWord (right, block + 4);
    }

    void StringEncryptor::decryptBlock (std::uint8_t* block) const
    {
        auto left = readWord (block), right = readWord (block + 4);
        cipher.decrypt (left, right);
        writeWord (left, block);
        writeWord (right, block + 4);
    }

    juce::String StringEncryptor::encrypt (const juce::String& text) const
    {
        const auto numBytes = text.getNumBytesAsUTF8();

        if (numBytes == 0)
            return {};

        juce::MemoryBlock data (((numBytes + blockSize - 1) / blockSize) * blockSize, true);
        data.copyFrom (text.toRawUTF8(), 0, numBytes);
        auto* bytes = static_cast<std::uint8_t*> (data.getData());

        for (size_t at = 0; at < data.getSize(); at += blockSize)
            encryptBlock (bytes + at);

        return juce::String::toHexString (bytes, (int) data.getSize(), 0);
    }

    juce::String StringEncryptor::decrypt (const juce::String& hexText) const
    {
        const auto length = (size_t) hexText.length();

        if (length == 0 || length % (2 * blockSize) != 0)
            return {};

        juce::MemoryBlock data (length / 2 + 1, true);
        auto* bytes = static_cast<std::uint8_t*> (data.getData());
        auto chars = hexText.getCharPointer();

        for (size_t i = 0; i < length / 2; ++i)
        {
            const auto high = hexDigit (chars.getAndAdvance());
            const auto low = hexDigit (chars.getAndAdvance());

            if (high < 0 || low < 0)
                return {};

            bytes[i] = (std::uint8_t) ((high << 4) | low);
        }

        for (size_t at = 0; at < length / 2; at += blockSize)
            decryptBlock (bytes + at);

        // The block was allocated one zero byte longer, so the text always ends.
        const auto* text = reinterpret_cast<const char*> (bytes);
        const auto textLength = std::strlen (text);

        if (! juce::CharPointer_UTF8::isValidString (text, (int) textLength))
            return {};

        return juce::String::fromUTF8 (text, (int) textLength);
    }
}
