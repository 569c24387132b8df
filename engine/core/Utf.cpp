#include "engine/core/Utf.h"

namespace kvn
{
    namespace
    {
        constexpr unsigned int whiteSquare = 0x25A1;
    }

    int utf8ToUnicode (const char* src, unsigned int* code) noexcept
    {
        const auto* s = reinterpret_cast<const unsigned char*> (src);
        const unsigned int lead = s[0];
        int length;
        unsigned int value;

        if (lead < 0xC0)        { *code = lead; return 1; }
        else if (lead < 0xE0)   { length = 2; value = lead & 0x1F; }
        else if (lead < 0xF0)   { length = 3; value = lead & 0x0F; }
        else                    { length = 4; value = lead & 0x07; }

        for (int k = 1; k < length; ++k)
        {
            if (s[k] == 0)
            {
                *code = value << (6 * (length - k));
                return k;
            }

            value = (value << 6) | (s[k] & 0x3Fu);
        }

        *code = value;
        return length;
    }

    int utf8ToUnicode (const char* src, unsigned int* dest, int size) noexcept
    {
        int count = 0;

        if (src != nullptr)
        {
            while (*src != 0 && count < size - 1)
            {
                unsigned int code;
                src += utf8ToUnicode (src, &code);
                dest[count++] = code;
            }
        }

        dest[count] = 0;
        return count;
    }

    int utf8ToUtf16 (const char* src, std::uint16_t* dest, int size) noexcept
    {
        int count = 0;

        if (src != nullptr)
        {
            while (*src != 0 && count < size - 1)
            {
                unsigned int code;
                src += utf8ToUnicode (src, &code);
                dest[count++] = (std::uint16_t) (code > 0xFFFF ? whiteSquare : code);
            }
        }

        dest[count] = 0;
        return count;
    }

    void appendUtf8 (Str& dest, unsigned int code)
    {
        char bytes[4];
        int n;

        if (code < 0x80)
        {
            bytes[0] = (char) code;
            n = 1;
        }
        else if (code < 0x800)
        {
            bytes[0] = (char) (0xC0 | (code >> 6));
            bytes[1] = (char) (0x80 | (code & 0x3F));
            n = 2;
        }
        else if (code <= 0xFFFF)
        {
            bytes[0] = (char) (0xE0 | (code >> 12));
            bytes[1] = (char) (0x80 | ((code >> 6) & 0x3F));
            bytes[2] = (char) (0x80 | (code & 0x3F));
            n = 3;
        }
        else if (code <= 0x1FFFFF)
        {
            bytes[0] = (char) (0xF0 | (code >> 18));
            bytes[1] = (char) (0x80 | ((code >> 12) & 0x3F));
            bytes[2] = (char) (0x80 | ((code >> 6) & 0x3F));
            bytes[3] = (char) (0x80 | (code & 0x3F));
            n = 4;
        }
        else
        {
            return;
        }

        dest.append (bytes, n);
    }

    StrStack<256> unicodeToUtf8 (const unsigned int* src)
    {
        StrStack<256> result;

        for (; src != nullptr && *src != 0; ++src)
            appendUtf8 (result, *src);

        return result;
    }

    StrStack<256> utf16ToUtf8 (const std::uint16_t* src)
    {
        StrStack<256> result;

        for (; src != nullptr && *src != 0; ++src)
            appendUtf8 (result, *src);

        return result;
    }

    int utf8strlen (const char* s) noexcept
    {
        int count = 0;

        while (s != nullptr && *s != 0)
        {
            unsigned int code;
            s += utf8ToUnicode (s, &code);
            ++count;
        }

        return count;
    }

    StrStack<256> utf8substr (const char* s, int pos, int count)
    {
        StrStack<256> result;

        if (s == nullptr)
            s = "";

        const int characters = utf8strlen (s);

        // byte position of character pos
        const char* p = s;
        for (int i = 0; i < pos && *p != 0; ++i)
        {
            unsigned int code;
            p += utf8ToUnicode (p, &code);
        }

        const int n = count == -1 ? characters - pos : count;

        for (int k = 0; k < n; ++k)
        {
            const int j = pos + k;

            if (j < 0 || j >= characters)
            {
                result.append (' ');
                continue;
            }

            unsigned int code;
            const int bytes = utf8ToUnicode (p, &code);
            result.append (p, bytes);
            p += bytes;
        }

        return result;
    }
}
