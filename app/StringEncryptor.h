#pragma once

#include <juce_cryptography/juce_cryptography.h>

#include <cstdint>

namespace cmn
{
    /** Turns a short text into hexadecimal ciphertext and back with Blowfish under a key text of
        its user's choice, each 8-byte block on its own (electronic-codebook mode).

        This only keeps a value from being read at a glance in a file; the key lives in the program,
        so it protects nothing from anyone who has the program. Secrets such as login tokens
        belong in the desktop's secret store, not here.

        The bytes of a block are read as two 32-bit words in the published (big-endian) order, so
        the ciphertext is that of every other Blowfish. One thread at a time.
    */
    class StringEncryptor
    {
    public:
        /** Keys the cipher with the UTF-8 bytes of the key text (no terminator). */
        explicit StringEncryptor (const juce::String& keyText);

        /** Keys the cipher with raw key bytes (1 to 72 of them). */
        explicit StringEncryptor (const juce::MemoryBlock& keyBytes);

        virtual ~StringEncryptor() = default;

        /** The text's UTF-8 bytes, padded with zero bytes to whole blocks, enciphered, as two
            lower-case hexadecimal digits per byte; empty for an empty text. */
        juce::String encrypt (const juce::String& text) const;

        /** The text of encrypt's output; empty for an empty text, one whose length is not a
            multiple of 16 or that holds anything but hexadecimal digits. The text ends at the
            first zero byte. */
        juce::String decrypt (const juce::String& hexText) const;

        /** Enciphers or deciphers one block of 8 bytes in place. */
        void encryptBlock (std::uint8_t* block) const;
        void decryptBlock (std::uint8_t* block) const;

    private:
        juce::BlowFish cipher;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringEncryptor)
    };
}
