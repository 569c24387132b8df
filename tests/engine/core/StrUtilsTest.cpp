#include "engine/core/StrTokenizer.h"
#include "engine/core/StrUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvn
{
    TEST (EngineStrUtils, SubstringsReplacementAndTrimming)
    {
        EXPECT_STREQ (substr ("abc", -1, 5).get(), " abc ");
        EXPECT_STREQ (substr ("abc", 1, -1).get(), "bc");
        EXPECT_STREQ (substr ("abc", 1).get(), "bc");
        EXPECT_STREQ (substr ("abc", 5, 2).get(), "  ");

        EXPECT_STREQ (replace ("aaa", "aa", "b").get(), "ba");
        EXPECT_STREQ (replace ("a.b.c", ".", "::").get(), "a::b::c");
        EXPECT_STREQ (replace ("abc", "", "x").get(), "abc");
        EXPECT_STREQ (replace ("a-b-c", "-", nullptr).get(), "abc");

        EXPECT_STREQ (trim ("  a b  ").get(), "a b");
        EXPECT_STREQ (trim ("\t a \n", " \t\n").get(), "a");
        EXPECT_STREQ (trim ("   ").get(), "");

        EXPECT_STREQ (lower ("AbC-Ä").get(), "abc-Ä");
        EXPECT_STREQ (upper ("aBc-ä").get(), "ABC-ä");

        EXPECT_STREQ ((Str ("ab") + Str ("cd")).get(), "abcd");
        EXPECT_STREQ ((Str ("ab") + (const char*) nullptr).get(), "ab");
        EXPECT_STREQ (("x" + Str ("y")).get(), "xy");
    }

    TEST (EngineStrUtils, EscapesRoundTrip)
    {
        const char* raw = "tab\there \"quoted\" back\\slash\r\n";
        const auto escaped = addslashes (raw);
        EXPECT_STREQ (escaped.get(), "tab\\there \\\"quoted\\\" back\\\\slash\\r\\n");
        EXPECT_STREQ (stripslashes (escaped.get()).get(), raw);

        EXPECT_STREQ (stripslashes ("\\012x").get(), "\nx");      // \0 + two octal digits
        EXPECT_STREQ (stripslashes ("\\09x").get(), "\\09x");     // not octal: kept
        EXPECT_STREQ (stripslashes ("\\q").get(), "\\q");
        EXPECT_STREQ (stripslashes ("end\\").get(), "end\\");
    }

    TEST (EngineStrUtils, PathPieces)
    {
        EXPECT_STREQ (dirname ("a/b/c.txt").get(), "a/b/");
        EXPECT_STREQ (dirname ("a\\b\\c.txt").get(), "a\\b\\");
        EXPECT_STREQ (dirname ("c.txt").get(), "");
        EXPECT_STREQ (basename ("a/b/c.txt").get(), "c.txt");
        EXPECT_STREQ (basename ("a\\c.txt").get(), "c.txt");
        EXPECT_STREQ (basename ("c.txt").get(), "c.txt");

        EXPECT_STREQ (pathname ("a/./b//c/../d/file.txt").get(), "a/b/d/");
        EXPECT_STREQ (pathname ("../x/y").get(), "../x/");
        EXPECT_STREQ (pathname ("C:/../a/").get(), "C:/a/");
        EXPECT_STREQ (pathname ("a/../../b/").get(), "../b/");
        EXPECT_STREQ (pathname ("file").get(), "");

        EXPECT_STREQ (absname ("data/", "C:/x").get(), "C:/x");
        EXPECT_STREQ (absname ("data/", "x/y").get(), "data/x/y");

        EXPECT_STREQ (relname ("data/a/b.txt", "data/c/d.txt").get(), "../c/d.txt");
        EXPECT_STREQ (relname ("data/", "data/x/y.txt").get(), "x/y.txt");
        EXPECT_STREQ (relname ("", "data/x").get(), "data/x");
        EXPECT_STREQ (relname ("abc", "xyz").get(), "xyz");

        EXPECT_STREQ (extension ("model.MESH", ".mesh").get(), "model.MESH");
        EXPECT_STREQ (extension ("dir.old/file", ".txt").get(), "dir.old/file.txt");
        EXPECT_STREQ (extension ("pic.png", ".jpg").get(), "pic.jpg");
        EXPECT_STREQ (extension ("pic.png", nullptr).get(), "pic.png");
    }

    TEST (EngineStrUtils, WildcardMatching)
    {
        struct Case { const char* pattern; const char* name; int expected; };

        const Case cases[] = {
            { "*.png|*.jpg", "a.jpg", 1 },
            { "*.png|*.jpg", "a.gif", 0 },
            { "ab", "abc", 0 },
            { "ab|x", "abc", 1 },
            { "a?c", "abc", 1 },
            { "a?c", "ac", 0 },
            { "*", "anything", 1 },
            { "data/*", "data/x.txt", 1 },
            { "*.txt", "t", 0 },
            { "abc", "abc", 1 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (match (c.pattern, c.name), c.expected) << c.pattern << " / " << c.name;
    }

    TEST (EngineStrUtils, TokenizerSplitsAtDelimiterRuns)
    {
        const auto tokensOf = [] (const char* text, const char* delimiters)
        {
            StrTokenizer t (text, delimiters);
            std::vector<std::string> tokens;
            for (int i = 0; i < t.getNumTokens(); ++i)
                tokens.emplace_back (t.getToken (i));
            return tokens;
        };

        EXPECT_EQ (tokensOf (",a,,b,", ","), (std::vector<std::string> { "a", "b" }));
        EXPECT_EQ (tokensOf ("a\\,b,c", ","), (std::vector<std::string> { "a,b", "c" }));
        EXPECT_EQ (tokensOf ("  one\ttwo\n three ", " \t\n\r"), (std::vector<std::string> { "one", "two", "three" }));
        EXPECT_TRUE (tokensOf ("", ",").empty());

        // beyond the inline buffers: a long text with many tokens
        std::string many;
        for (int i = 0; i < 1000; ++i)
            many += std::to_string (i) + ",";

        const auto big = tokensOf (many.c_str(), ",");
        ASSERT_EQ (big.size(), 1000u);
        EXPECT_EQ (big[999], "999");
    }

    TEST (EngineStrUtils, MemorySizesInWords)
    {
        EXPECT_STREQ (formatMemory (1023).get(), "1023B");
        EXPECT_STREQ (formatMemory (1024).get(), "1.0KB");
        EXPECT_STREQ (formatMemory (1048575).get(), "1024.0KB");
        EXPECT_STREQ (formatMemory (1048576).get(), "1.0MB");
        EXPECT_STREQ (formatMemory (1073741824).get(), "1.0GB");
        EXPECT_STREQ (formatMemory (5ull << 30).get(), "5.0GB");
    }
}
