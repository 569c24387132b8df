#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>
#include <variant>

namespace kvn
{
    namespace
    {
        using Argument = std::variant<int, long long, double, const void*>;

        struct FormatCase
        {
            const char* format;
            Argument argument;
        };

        // The engine formats numbers exactly as the C library does with the same directive.
        std::string viaEngine (const char* format, const Argument& a)
        {
            return std::visit ([format] (auto v) { return std::string (kvn::format (format, v).get()); }, a);
        }

        std::string viaLibrary (const char* format, const Argument& a)
        {
            char text[2048];
            std::visit ([&] (auto v) { std::snprintf (text, sizeof (text), format, v); }, a);
            return text;
        }

        /** Switches the calling thread to a locale with a decimal comma while it lives. */
        class ScopedCommaLocale
        {
        public:
            ScopedCommaLocale()
            {
                for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8" })
                    if ((locale = newlocale (LC_ALL_MASK, name, (locale_t) 0)) != (locale_t) 0)
                        break;

                if (locale != (locale_t) 0)
                    previous = uselocale (locale);
            }

            ~ScopedCommaLocale()
            {
                if (locale != (locale_t) 0)
                {
                    uselocale (previous);
                    freelocale (locale);
                }
            }

            bool isActive() const noexcept   { return locale != (locale_t) 0; }

        private:
            locale_t locale = (locale_t) 0;
            locale_t previous = (locale_t) 0;
        };
    }

    TEST (EngineFormat, NumericConversionsMatchTheCLibrary)
    {
        static int anchor;

        const FormatCase cases[] = {
            { "%d", 0 }, { "%d", -42 }, { "%i", 2147483647 }, { "%5d", 42 }, { "%-5d|", 42 }, { "%05d", -42 },
            { "%+d", 42 }, { "% d", 42 }, { "%.3d", 7 }, { "%8.3d", -7 }, { "%-+8.3d|", 7 }, { "%.0d", 0 },
            { "%u", -1 }, { "%o", 8 }, { "%#o", 8 }, { "%x", 255 }, { "%X", 255 }, { "%#x", 255 }, { "%#X", 0 },
            { "%08x", 0xBEEF }, { "%x", -1 },
            { "%ld", -9000000000LL }, { "%lld", 9000000000LL }, { "%lu", -1LL }, { "%lx", 0x123456789ABCLL },
            { "%Lx", 0xFEDCBA9876LL }, { "%#lo", 511LL }, { "%20ld|", 1LL },
            { "%c", 'A' }, { "%3c|", 'z' }, { "%-3c|", 'z' },
            { "%f", 3.14159 }, { "%.2f", 3.14159 }, { "%10.3f|", -2.5 }, { "%-10.1f|", 2.25 }, { "%+f", 1.0 },
            { "% f", 1.0 }, { "%010.2f", -3.5 }, { "%.0f", 2.5 }, { "%#.0f", 2.0 }, { "%f", 1e300 }, { "%f", -0.0 },
            { "%e", 123456.789 }, { "%.3E", 0.000123 }, { "%+12.4e|", -1.5 }, { "%g", 0.0001 }, { "%g", 1e-5 },
            { "%G", 1e20 }, { "%.3g", 3.14159 }, { "%#g", 1.0 }, { "%10g|", 100000.0 }, { "%g", 1.0 / 3.0 },
            { "%lf", 2.5 }, { "%.15g", 0.1 },
            { "%p", (const void*) &anchor }, { "%20p|", (const void*) &anchor }, { "%-20p|", (const void*) &anchor },
        };

        for (const auto& c : cases)
            EXPECT_EQ (viaEngine (c.format, c.argument), viaLibrary (c.format, c.argument)) << "format " << c.format;
    }

    TEST (EngineFormat, StringsPercentAndUnknownConversions)
    {
        EXPECT_STREQ (format ("%5.2f|%-4d|%x", 3.14159, 7, 255).get(), " 3.14|7   |ff");

        const char* formats[] = { "%10s|", "%s|", "100%%", "%d %h", "a%", "a%-5", "%*d", "x%Fy", "%n" };
        const char* expected[] = { "ab|", "|", "100%", "5 ", "a", "a", "", "x", "" };

        EXPECT_STREQ (format (formats[0], "ab").get(), expected[0]);
        EXPECT_STREQ (format (formats[1], (const char*) nullptr).get(), expected[1]);
        EXPECT_STREQ (format ("100%%").get(), expected[2]);

        for (int i = 3; i < 9; ++i)
            EXPECT_STREQ (format (formats[i], 5, 6).get(), expected[i]) << formats[i];

        // formatting into a string replaces its text
        Str s ("previous text");
        s.printf ("%d-%s", 1, "two");
        EXPECT_STREQ (s.get(), "1-two");

        // ... also when the string's own text is an argument or the format
        Str path ("data/models");
        path.printf ("%s/%s", path.get(), "file");
        EXPECT_STREQ (path.get(), "data/models/file");
        path.printf (path.get());
        EXPECT_STREQ (path.get(), "data/models/file");

        // a long string argument has no length limit
        const std::string longText (5000, 'q');
        EXPECT_TRUE (std::string (format ("<%s>", longText.c_str()).get()) == "<" + longText + ">");
    }

    TEST (EngineFormat, HugeFieldsAreCutAt1023Characters)
    {
        const auto wide = format ("%2000d|", 5);
        EXPECT_EQ (wide.size(), 1024);
        EXPECT_EQ (wide[1023], '|');

        const auto precise = format ("%.5000f", 1.0);
        EXPECT_EQ (precise.size(), 1023);
        EXPECT_EQ (std::string (precise.get(), 4), "1.00");

        const std::string absurdWidth = "%999999999999d";
        const auto absurd = format (absurdWidth.c_str(), 5);
        EXPECT_EQ (absurd.size(), 1023);
    }

    TEST (EngineFormat, NumbersUseTheCLocaleWhateverTheProcessLocale)
    {
        const ScopedCommaLocale comma;

        if (! comma.isActive())
            GTEST_SKIP() << "no locale with a decimal comma is installed";

        char library[64];
        std::snprintf (library, sizeof (library), "%.2f", 3.5);
        ASSERT_STREQ (library, "3,50") << "the locale should write a decimal comma";

        EXPECT_STREQ (format ("%.2f %g %e", 3.5, 0.25, 1.5).get(), "3.50 0.25 1.500000e+00");
        EXPECT_DOUBLE_EQ (atof ("1.5"), 1.5);

        float f = 0;
        EXPECT_EQ (sscanf ("2.75", "%f", &f), 1);
        EXPECT_FLOAT_EQ (f, 2.75f);
    }

    //==============================================================================
    TEST (EngineFormat, ScannerReadsNumbersWordsAndCharacters)
    {
        int a = -1, b = -1;
        EXPECT_EQ (sscanf ("12,34", "%d,%d", &a, &b), 2);
        EXPECT_EQ (a, 12);
        EXPECT_EQ (b, 34);

        EXPECT_EQ (sscanf ("abc", "%d", &a), 1);
        EXPECT_EQ (a, 0);

        char c = 0;
        EXPECT_EQ (sscanf ("  7", "%c", &c), 1);
        EXPECT_EQ (c, '7');

        EXPECT_EQ (sscanf ("ff", "%x", &a), 1);
        EXPECT_EQ (a, 255);
        EXPECT_EQ (sscanf ("0xff", "%x", &a), 1);
        EXPECT_EQ (a, 0);

        EXPECT_EQ (sscanf ("123456", "%3d%d", &a, &b), 2);
        EXPECT_EQ (a, 123);
        EXPECT_EQ (b, 456);

        std::int64_t big = 0;
        EXPECT_EQ (sscanf ("ffffffffff", "%lx", &big), 1);
        EXPECT_EQ (big, 0xFFFFFFFFFFLL);
        EXPECT_EQ (sscanf ("-5", "%ld", &big), 1);
        EXPECT_EQ (big, -5);

        float f = 0;
        double d = 0;
        EXPECT_EQ (sscanf ("1.5 -2.25e2", "%f %lf", &f, &d), 2);
        EXPECT_FLOAT_EQ (f, 1.5f);
        EXPECT_DOUBLE_EQ (d, -225.0);

        // literal text must match; a mismatch ends the scan
        EXPECT_EQ (sscanf ("size=3", "size=%d", &a), 1);
        EXPECT_EQ (a, 3);
        EXPECT_EQ (sscanf ("width=3", "size=%d", &a), 0);
        EXPECT_EQ (sscanf ("1 2", "%d %u", &a, &b), 1);
        EXPECT_EQ (sscanf ("", "%d", &a), 0);
    }

    TEST (EngineFormat, ScannerWordsNeedAWidth)
    {
        char word[8];
        std::memset (word, '#', sizeof (word));

        EXPECT_EQ (sscanf ("averyveryverylongword rest", "%7s", word), 1);
        EXPECT_STREQ (word, "averyve");

        char guard[4] = { 'g', 'g', 'g', 0 };
        EXPECT_EQ (sscanf ("abc def", "%s", guard), 0) << "a word without a width is refused";
        EXPECT_STREQ (guard, "ggg");

        int n = 0;
        char name[16];
        EXPECT_EQ (sscanf ("bone 12", "%15s %d", name, &n), 2);
        EXPECT_STREQ (name, "bone");
        EXPECT_EQ (n, 12);
    }

    TEST (EngineFormat, NumberParsers)
    {
        EXPECT_EQ (atoi ("  -0x1A"), -26);
        EXPECT_EQ (atoi ("12abc"), 12);
        EXPECT_EQ (atoi ("+ 5"), 0);
        EXPECT_EQ (atoi ("\t+17"), 17);
        EXPECT_EQ (atoi (""), 0);
        EXPECT_EQ (atoi (nullptr), 0);
        EXPECT_EQ (atoi ("4294967297"), 1);                 // wraps at 32 bits
        EXPECT_EQ (atol ("4294967297"), 4294967297LL);
        EXPECT_EQ (atol ("-0x7fffffffffffffff"), -0x7fffffffffffffffLL);

        EXPECT_DOUBLE_EQ (atof ("1.5e3"), 1500.0);
        EXPECT_DOUBLE_EQ (atof ("-.25"), -0.25);
        EXPECT_DOUBLE_EQ (atof ("2e"), 2.0);
        EXPECT_DOUBLE_EQ (atof ("  12.5E-1x"), 1.25);
        EXPECT_DOUBLE_EQ (atof ("abc"), 0.0);
        EXPECT_FLOAT_EQ (atofFloat ("0.1"), 0.1f);

        EXPECT_TRUE (isDigit ('7'));
        EXPECT_FALSE (isDigit ('a'));
        EXPECT_TRUE (isAlpha ('Q'));
        EXPECT_FALSE (isAlpha ('_'));
    }
}
