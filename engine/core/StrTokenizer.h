#pragma once

#include <cstdint>

namespace kvn
{
    /** Splits a text into tokens at runs of delimiter characters.

        A backslash directly before a delimiter keeps that delimiter inside the token (the
        backslash is dropped). Texts up to 255 bytes and up to 256 tokens need no allocation.
    */
    class StrTokenizer
    {
    public:
        /** Splits s at the characters of delimiters. */
        StrTokenizer (const char* s, const char* delimiters);

        ~StrTokenizer();

        StrTokenizer (const StrTokenizer&) = delete;
        StrTokenizer& operator= (const StrTokenizer&) = delete;

        /** Number of tokens. */
        int getNumTokens() const noexcept           { return count; }

        /** Token i, zero-terminated. */
        const char* getToken (int i) const noexcept { return text + offsets[i]; }

    private:
        static constexpr int inlineSize = 256;

        void addOffset (std::int32_t offset);

        std::int32_t length = 0;
        char* text;
        char buffer[inlineSize];
        std::int32_t count = 0;
        std::int32_t capacity = inlineSize;
        std::int32_t* offsets;
        std::int32_t inlineOffsets[inlineSize];
    };
}
