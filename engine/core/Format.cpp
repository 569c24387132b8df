#include "engine/core/Format.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace kvn
{
    namespace
    {
        constexpr int conversionBufferSize = 1024;

        // Widths and precisions above this give the same first 1023 characters as this does
        // (no double has more than 767 significant digits), and keep snprintf far from INT_MAX.
        constexpr int maxFieldSize = 4096;

        constexpr const char* specCharacters = "0123456789.-+#lL ";
        constexpr const char* whitespace = " \t\n\r";

        bool isWhitespace (char c) noexcept    { return c != 0 && std::strchr (whitespace, c) != nullptr; }

        /** The "C" locale, made once for the whole process. */
        locale_t getCLocale() noexcept
        {
            static const locale_t c = newlocale (LC_ALL_MASK, "C", (locale_t) 0);
            return c;
        }

        /** Switches the calling thread to the "C" locale while it lives. */
        class ScopedCLocale
        {
        public:
            ScopedCLocale() noexcept : previous (uselocale (getCLocale())) {}
            ~ScopedCLocale()         { if (previous != (locale_t) 0) uselocale (previous); }

        private:
            locale_t previous;
        };

        /** A collected conversion directive, rebuilt in canonical order for the C library so that
            no spelling of the flags can reach it as undefined behaviour. */
        struct ConversionSpec
        {
            char flags[8] = {};
            int numFlags = 0;
            int width = -1;
            int precision = -1;
            bool isLong = false;

            void addFlag (char f) noexcept
            {
                if (std::memchr (flags, f, (size_t) numFlags) == nullptr && numFlags < (int) sizeof (flags) - 1)
                    flags[numFlags++] = f;
            }

            static void addDigit (int& field, char d) noexcept
            {
                field = (field < 0 ? 0 : field) * 10 + (d - '0');
                if (field > maxFieldSize)
                    field = maxFieldSize;
            }

            /** Reads the flags, width, precision and length after '%'; returns the position of the conversion. */
            const char* parse (const char* p) noexcept
            {
                bool inPrecision = false;

                for (; *p != 0 && std::strchr (specCharacters, *p) != nullptr; ++p)
                {
                    const char c = *p;

                    if (c == 'l' || c == 'L')
                        isLong = true;
                    else if (c == '.')
                        inPrecision = true, precision = precision < 0 ? 0 : precision;
                    else if (isDigit (c) && inPrecision)
                        addDigit (precision, c);
                    else if (c == '0' && width < 0)
                        addFlag ('0');
                    else if (isDigit (c))
                        addDigit (width, c);
                    else
                        addFlag (c);
                }

                return p;
            }

            /** The C library directive for a conversion; lengthLetters go before the conversion. */
            void build (char* out, char conversion, const char* lengthLetters, bool withPrecision) const noexcept
            {
                char* o = out;
                *o++ = '%';
                std::memcpy (o, flags, (size_t) numFlags);
                o += numFlags;

                if (width >= 0)
                    o += std::snprintf (o, 8, "%d", width);

                if (withPrecision && precision >= 0)
                    o += std::snprintf (o, 9, ".%d", precision);

                while (*lengthLetters != 0)
                    *o++ = *lengthLetters++;

                *o++ = conversion;
                *o = 0;
            }
        };

        void appendConversion (Str& dest, const char* text, int written)
        {
            if (written > 0)
                dest.append (text, written < conversionBufferSize ? written : conversionBufferSize - 1);
        }
    }

    namespace
    {
        void formatInto (Str& dest, const char* format, va_list args);
    }

    //==============================================================================
    void Str::vprintf (const char* format, va_list args)
    {
        // The format and the arguments may be this string's own text ("%s/%s" of itself):
        // build the result aside and replace the text only at the end.
        StrStack<256> result;

        if (format != nullptr)
            formatInto (result, format, args);

        copy (result.get(), result.size());
    }

    namespace
    {
        void formatInto (Str& dest, const char* format, va_list args)
        {
            va_list ap;
            va_copy (ap, args);

            char pattern[32];
            char text[conversionBufferSize];
            const char* p = format;

            while (*p != 0)
            {
                if (*p != '%')
                {
                    const char* run = p;
                    while (*p != 0 && *p != '%')
                        ++p;

                    dest.append (run, (int) (p - run));
                    continue;
                }

                ConversionSpec conversion;
                p = conversion.parse (p + 1);

                const char c = *p;

                if (c == 0)
                    break;

                ++p;

                if (c == 'c')
                {
                    const int value = conversion.isLong ? (int) va_arg (ap, long long) : va_arg (ap, int);
                    conversion.build (pattern, 'c', "", false);
                    appendConversion (dest, text, std::snprintf (text, sizeof (text), pattern, value));
                }
                else if (std::strchr ("diouxX", c) != nullptr)
                {
                    if (conversion.isLong)
                    {
                        const long long value = va_arg (ap, long long);
                        conversion.build (pattern, c, "ll", true);
                        appendConversion (dest, text, std::snprintf (text, sizeof (text), pattern, value));
                    }
                    else
                    {
                        const int value = va_arg (ap, int);
                        conversion.build (pattern, c, "", true);
                        appendConversion (dest, text, std::snprintf (text, sizeof (text), pattern, value));
                    }
                }
                else if (std::strchr ("fgGeE", c) != nullptr)
                {
                    const double value = va_arg (ap, double);
                    conversion.build (pattern, c, "", true);
                    const ScopedCLocale cLocale;
                    appendConversion (dest, text, std::snprintf (text, sizeof (text), pattern, value));
                }
                else if (c == 'p')
                {
                    const void* value = va_arg (ap, const void*);
                    ConversionSpec plain;
                    plain.width = conversion.width;
                    if (std::memchr (conversion.flags, '-', (size_t) conversion.numFlags) != nullptr)
                        plain.addFlag ('-');
                    plain.build (pattern, 'p', "", false);
                    appendConversion (dest, text, std::snprintf (text, sizeof (text), pattern, value));
                }
                else if (c == 's')
                {
                    dest.append (va_arg (ap, const char*));
                }
                else if (c == '%')
                {
                    dest.append ('%');
                }
                else
                {
                    break;
                }
            }

            va_end (ap);
        }
    }

    StrStack<256> format (const char* fmt, ...)
    {
        va_list args;
        va_start (args, fmt);
        StrStack<256> result (fmt, args);
        va_end (args);
        return result;
    }

    //==============================================================================
    int sscanf (const char* input, const char* format, ...)
    {
        if (input == nullptr || format == nullptr)
            return 0;

        va_list ap;
        va_start (ap, format);

        const char* r = input;
        const char* p = format;
        int count = 0;
        StrStack<256> word;

        while (*r != 0 && *p != 0)
        {
            while (isWhitespace (*p))
                ++p;

            if (*p == '%')
            {
                while (isWhitespace (*r))
                    ++r;

                if (*r == 0)
                    break;

                ++p;
                bool isLong = false;
                const char* specStart = p;

                while (*p != 0 && std::strchr ("0123456789.lL ", *p) != nullptr)
                {
                    if (*p == 'l' || *p == 'L')
                        isLong = true;
                    ++p;
                }

                StrStack<32> specText;
                specText.copy (specStart, (int) (p - specStart));
                const int width = atoi (specText.get());
                const char c = *p;

                if (c == 0)
                    break;

                if (c == 'c' || c == 'C')
                {
                    *va_arg (ap, char*) = *r++;
                    ++count;
                    ++p;
                    continue;
                }

                if ((c == 's' || c == 'S') && width <= 0)
                    break;

                const char stop = p[1];
                word.setEmpty();

                while (*r != 0 && ! isWhitespace (*r) && *r != stop && (width <= 0 || word.size() < width))
                    word.append (*r++);

                if (c == 'd' || c == 'D' || c == 'i' || c == 'I')
                {
                    const int value = atoi (word.get());

                    if (isLong)
                        *va_arg (ap, std::int64_t*) = value;
                    else
                        *va_arg (ap, int*) = value;
                }
                else if (c == 'x' || c == 'X')
                {
                    word.insert (0, "0x", 2);

                    if (isLong)
                        *va_arg (ap, std::int64_t*) = atol (word.get());
                    else
                        *va_arg (ap, int*) = atoi (word.get());
                }
                else if (std::strchr ("fFgGeE", c) != nullptr)
                {
                    const double value = atof (word.get());

                    if (isLong)
                        *va_arg (ap, double*) = value;
                    else
                        *va_arg (ap, float*) = (float) value;
                }
                else if (c == 's' || c == 'S')
                {
                    char* dest = va_arg (ap, char*);
                    std::memcpy (dest, word.get(), (size_t) word.size() + 1);
                }
                else
                {
                    break;
                }

                ++count;
                ++p;
            }
            else
            {
                while (isWhitespace (*r))
                    ++r;

                while (*p != 0 && *p == *r && ! isWhitespace (*p))
                    ++p, ++r;

                if (*p != '%' && *p != *r)
                    break;
            }
        }

        va_end (ap);
        return count;
    }

    //==============================================================================
    namespace
    {
        template <typename Unsigned>
        Unsigned parseInteger (const char* s) noexcept
        {
            if (s == nullptr)
                return 0;

            while (*s == ' ' || *s == '\t')
                ++s;

            bool negative = false;

            if (*s == '+' || *s == '-')
                negative = (*s++ == '-');

            Unsigned value = 0;

            if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
            {
                for (s += 2;; ++s)
                {
                    int digit;

                    if (*s >= '0' && *s <= '9')       digit = *s - '0';
                    else if (*s >= 'a' && *s <= 'f')  digit = *s - 'a' + 10;
                    else if (*s >= 'A' && *s <= 'F')  digit = *s - 'A' + 10;
                    else                              break;

                    value = (Unsigned) (value * 16u + (Unsigned) digit);
                }
            }
            else
            {
                for (; isDigit (*s); ++s)
                    value = (Unsigned) (value * 10u + (Unsigned) (*s - '0'));
            }

            return negative ? (Unsigned) (0u - value) : value;
        }
    }

    int atoi (const char* s) noexcept
    {
        return (int) parseInteger<std::uint32_t> (s);
    }

    std::int64_t atol (const char* s) noexcept
    {
        return (std::int64_t) parseInteger<std::uint64_t> (s);
    }

    double atof (const char* s) noexcept
    {
        if (s == nullptr)
            return 0.0;

        while (*s == ' ' || *s == '\t')
            ++s;

        bool negative = false;

        if (*s == '+' || *s == '-')
            negative = (*s++ == '-');

        double value = 0.0;

        for (; isDigit (*s); ++s)
            value = value * 10.0 + (*s - '0');

        if (*s == '.')
        {
            double fraction = 0.0, weight = 0.1;

            for (++s; isDigit (*s); ++s)
            {
                fraction += (*s - '0') * weight;
                weight *= 0.1;
            }

            value += fraction;
        }

        if (*s == 'e' || *s == 'E')
        {
            ++s;
            bool negativeExponent = false;

            if (*s == '+' || *s == '-')
                negativeExponent = (*s++ == '-');

            double exponent = 0.0;

            for (; isDigit (*s); ++s)
                exponent = exponent * 10.0 + (*s - '0');

            value *= std::pow (10.0, negativeExponent ? -exponent : exponent);
        }

        return negative ? -value : value;
    }

    float atofFloat (const char* s) noexcept
    {
        return (float) atof (s);
    }
}
