#include "engine/core/StrTokenizer.h"

#include <cstring>

namespace kvn
{
    StrTokenizer::StrTokenizer (const char* s, const char* delimiters)
        : text (buffer), offsets (inlineOffsets)
    {
        if (s == nullptr)
            s = "";

        if (delimiters == nullptr)
            delimiters = "";

        const auto isDelimiter = [delimiters] (char c) { return c != 0 && std::strchr (delimiters, c) != nullptr; };

        length = (std::int32_t) std::strlen (s);

        if (length + 1 > inlineSize)
            text = new char[(size_t) length + 1];

        int out = 0, tokenStart = -1;

        for (const char* p = s; *p != 0; ++p)
        {
            char c = *p;

            if (isDelimiter (c))
            {
                if (tokenStart >= 0)
                {
                    addOffset (tokenStart);
                    tokenStart = -1;
                }

                text[out++] = 0;
                continue;
            }

            if (c == '\\' && isDelimiter (p[1]))
                c = *++p;

            if (tokenStart < 0)
                tokenStart = out;

            text[out++] = c;
        }

        if (tokenStart >= 0)
            addOffset (tokenStart);

        text[out] = 0;
    }

    StrTokenizer::~StrTokenizer()
    {
        if (text != buffer)
            delete[] text;

        if (offsets != inlineOffsets)
            delete[] offsets;
    }

    void StrTokenizer::addOffset (std::int32_t offset)
    {
        if (count == capacity)
        {
            const int newCapacity = 2 * (count + 1);
            auto* list = new std::int32_t[(size_t) newCapacity];
            std::memcpy (list, offsets, sizeof (std::int32_t) * (size_t) count);

            if (offsets != inlineOffsets)
                delete[] offsets;

            offsets = list;
            capacity = newCapacity;
        }

        offsets[count++] = offset;
    }
}
