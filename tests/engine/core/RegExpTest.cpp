#include "engine/core/RegExp.h"
#include "engine/core/Regexpr.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kvn
{
    namespace
    {
        constexpr int noSearch = -1;

        // A pattern compiled with the module directly, for positions and program bytes.
        struct Compiled
        {
            explicit Compiled (const char* pattern, int syntax = regexprEngineSyntax, const unsigned char* translate = nullptr)
            {
                regexpr_set_syntax (syntax);
                regexpr_build_tables();
                p.fastmap = fastmap;
                p.translate = translate;
                const char* result = regexpr_compile (pattern, (int) std::strlen (pattern), &p);
                error = result != nullptr ? result : "";
            }

            ~Compiled()     { regexpr_free (&p); }

            // Start and end of the first match, or {-1, -1}; the search's own result in result.
            std::pair<int, int> search (const std::string& text)
            {
                regexpr_registers r {};
                result = regexpr_search (&p, text.data(), (int) text.size(), 0, (int) text.size(), &r);
                return result >= 0 ? std::make_pair (r.start[0], r.end[0]) : std::make_pair (-1, -1);
            }

            regexpr_pattern p;
            unsigned char fastmap[256] = {};
            std::string error;
            int result = 0;
        };

        std::vector<std::string> groupsOf (const RegExp& re)
        {
            std::vector<std::string> groups;

            for (int i = 0; i < re.getNumGroups(); ++i)
                groups.emplace_back (re.getGroup (i));

            return groups;
        }

        std::string repeat (const std::string& s, int n)
        {
            std::string result;

            for (int i = 0; i < n; ++i)
                result += s;

            return result;
        }
    }

    TEST (EngineRegExp, PatternLanguage)
    {
        const std::string sixtyFourGroups = repeat ("(a)", 64);
        const std::string sixtyFourA = repeat ("a", 64);

        const struct
        {
            std::string pattern;
            std::string text;
            int wholeMatch;                     // RegExp::match
            int searchStart, searchEnd;         // the first match, or noSearch
            std::vector<std::string> groups;    // RegExp::search
        } cases[] =
        {
            // Characters, any character, escapes.
            { "abc", "abc", 1, 0, 3, {} },
            { "abc", "xabcx", 0, 1, 4, {} },
            { "a.c", "a\nc", 0, noSearch, 0, {} },
            { "a.c", "a-c", 1, 0, 3, {} },
            { "a\\.b", "axb", 0, noSearch, 0, {} },
            { "a\\.b", "a.b", 1, 0, 3, {} },
            { "\\*\\+\\?\\[", "*+?[", 1, 0, 4, {} },
            { "", "abc", 0, 0, 0, {} },

            // Anchors.
            { "^ab", "xab", 0, noSearch, 0, {} },
            { "^ab", "x\nab", 0, 2, 4, {} },
            { "x|^ab", "xab", 0, 0, 1, {} },
            { "x|^ab", "ab", 1, 0, 2, {} },
            { "a$", "ba\nc", 0, 1, 2, {} },
            { "(a$)", "xa", 0, 1, 2, { "a" } },
            { "\\`a", "ba", 0, noSearch, 0, {} },
            { "\\`b", "ba", 0, 0, 1, {} },
            { "a\\'", "ab", 0, noSearch, 0, {} },
            { "a\\'", "ba", 0, 1, 2, {} },

            // Word tests: digits and letters are word characters, underscore is not.
            { "a\\Bb", "ab", 1, 0, 2, {} },
            { "\\Ba", "ab", 0, noSearch, 0, {} },
            { "b\\B", "ab", 0, noSearch, 0, {} },
            { "\\b", "", 1, 0, 0, {} },
            { "\\+\\b", "+", 1, 0, 1, {} },
            { "\\b\\+", "+", 1, 0, 1, {} },
            { "\\<ab\\>", "x ab y", 0, 2, 4, {} },
            { "\\<ab\\>", "xab", 0, noSearch, 0, {} },
            { "\\w+", "ab1_c", 0, 0, 3, {} },
            { "\\W", "_", 1, 0, 1, {} },

            // Sets.
            { "[]a]+", "]a]", 1, 0, 3, {} },
            { "[^a]", "\n", 1, 0, 1, {} },
            { "[^]a]", "]", 0, noSearch, 0, {} },
            { "[a-]+", "a-", 1, 0, 2, {} },
            { "[-a]+", "-a", 1, 0, 2, {} },
            { "[a-c]+", "abcd", 0, 0, 3, {} },
            { "[c-a]", "b", 0, noSearch, 0, {} },
            { "[c-a]", "c", 1, 0, 1, {} },
            { "[a-c-e]+", "b-e", 1, 0, 3, {} },
            { "[a-c-e]", "d", 0, noSearch, 0, {} },
            { "[\\n]+", "\\n", 1, 0, 2, {} },

            // Repetition, greedy, on a character, a set, a group or a back-reference.
            { "a*", "aaa", 1, 0, 3, {} },
            { "a*", "aab", 0, 0, 2, {} },
            { "a*b", "aab", 1, 0, 3, {} },
            { "a+", "", 0, noSearch, 0, {} },
            { "a+", "baa", 0, 1, 3, {} },
            { "ba?c", "bc", 1, 0, 2, {} },
            { "ba?c", "bac", 1, 0, 3, {} },
            { "ba?c", "baac", 0, noSearch, 0, {} },
            { "a*a", "aaa", 1, 0, 3, {} },
            { "(ab)+", "ababab", 1, 0, 6, { "ab" } },
            { "(a|b)*c", "ababc", 1, 0, 5, { "b" } },
            { "[0-9]+x", "12 345x", 0, 3, 7, {} },
            { "(a)\\1*", "aaa", 1, 0, 3, { "a" } },

            // Groups and back-references.
            { "a(b|c)d", "acd", 1, 0, 3, { "c" } },
            { "ab|cd", "cd", 1, 0, 2, {} },
            { "(a)(b)?(c)", "ac", 1, 0, 2, { "a" } },
            { "((a)b)c", "abc", 1, 0, 3, { "ab", "a" } },
            { "(a+)b\\1", "aabaa", 1, 0, 5, { "aa" } },
            { "(a+)b\\1", "aaba", 0, 1, 4, { "a" } },
            { "(a)|b", "b", 1, 0, 1, {} },
            { "(a)x|ab", "ab", 1, 0, 2, { "a" } },
            { "()", "x", 0, 0, 0, { "" } },
            { sixtyFourGroups, sixtyFourA, 1, 0, 64, std::vector<std::string> (63, "a") },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE ("pattern " + c.pattern + " on " + c.text);
            test::LogCapture log;

            RegExp re (c.pattern.c_str());
            ASSERT_EQ (re.isCompiled(), 1) << (log.errors.empty() ? "" : log.errors[0]);
            EXPECT_EQ (re.match (c.text.c_str()), c.wholeMatch);
            EXPECT_EQ (re.search (c.text.c_str()), (int) c.groups.size());
            EXPECT_EQ (groupsOf (re), c.groups);

            Compiled compiled (c.pattern.c_str());
            ASSERT_EQ (compiled.error, "");
            const auto found = compiled.search (c.text);
            EXPECT_EQ (found.first, c.searchStart);

            if (c.searchStart != noSearch)
            {
                EXPECT_EQ (found.second, c.searchEnd);
            }
        }
    }

    TEST (EngineRegExp, CompileErrors)
    {
        const struct { std::string pattern; const char* error; } cases[] =
        {
            { "*a", "Badly placed special character" },
            { "+a", "Badly placed special character" },
            { "?a", "Badly placed special character" },
            { "a|*b", "Badly placed special character" },
            { "(*b)", "Badly placed special character" },
            { "a^b", "Badly placed special character" },
            { "a$b", "Badly placed special character" },
            { "a(", "Badly placed parenthesis" },
            { "a)", "Badly placed parenthesis" },
            { "(a))", "Badly placed parenthesis" },
            { "a\\", "Regular expression ends prematurely" },
            { "[ab", "Regular expression ends prematurely" },
            { "[^", "Regular expression ends prematurely" },
            { "\\0", "Bad match register number" },
            { repeat ("(", 100) + repeat (")", 100), "Regular expression too complex" },
            { repeat ("a|", 101) + "a", "Regular expression too complex" },
            { repeat ("[ab]", 1000), "Regular expression too complex" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.pattern.substr (0, 40));
            test::LogCapture log;
            RegExp re;
            EXPECT_EQ (re.compile (c.pattern.c_str()), 0);
            EXPECT_EQ (re.isCompiled(), 0);
            EXPECT_EQ (log.errors, std::vector<std::string> { "RegExp::compile(): can't compile \"" + c.pattern
                                                              + "\" pattern \"" + c.error + "\"\n" });
            EXPECT_EQ (re.match ("a"), 0);
            EXPECT_EQ (re.search ("a"), 0);
        }

        // Nesting just inside the limits compiles.
        EXPECT_EQ (Compiled ((repeat ("(", 99) + "a" + repeat (")", 99)).c_str()).error, "");
        EXPECT_EQ (Compiled ((repeat ("a|", 100) + "a").c_str()).error, "");

        test::LogCapture log;
        RegExp re;
        EXPECT_EQ (re.compile (nullptr), 0);
        EXPECT_TRUE (log.errors.empty());
    }

    TEST (EngineRegExp, OtherSyntaxes)
    {
        const struct { int syntax; const char* pattern; const char* text; int length; const char* error; } cases[] =
        {
            { 0, "\\(a\\)\\|b", "b", 1, nullptr },
            { 0, "(a)", "(a)", 3, nullptr },
            { 0, "a|b", "a|b", 3, nullptr },
            { 0, "*a", "*a", 2, nullptr },
            { 0, "a^", "a^", 2, nullptr },
            { regexprBackslashPlusQuery, "a\\+b?", "aab?", 4, nullptr },
            { regexprNewlineAlternates | regexprNoBackslashBar, "x\ny", "y", 1, nullptr },
            { regexprAnsiEscapes, "\\x41\\t[\\n]", "A\t\n", 3, nullptr },
            { regexprAnsiEscapes | regexprNoBackslashParens, "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\v21", "abcdefghijkll", 13, nullptr },
            { regexprAnsiEscapes, "\\xZ1", "", 0, "Bad hexadecimal number" },
            { regexprAnsiEscapes, "\\v00", "", 0, "Bad match register number" },
            { regexprNoGnuOperators, "\\w", "w", 1, nullptr },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.pattern);
            Compiled compiled (c.pattern, c.syntax);

            if (c.error != nullptr)
            {
                EXPECT_EQ (compiled.error, c.error);
                continue;
            }

            ASSERT_EQ (compiled.error, "");
            EXPECT_EQ (regexpr_match (&compiled.p, c.text, (int) std::strlen (c.text), 0, nullptr), c.length);
        }

        // A translate table applies to the pattern and the text alike.
        unsigned char lower[256];

        for (int i = 0; i < 256; ++i)
            lower[i] = (unsigned char) (i >= 'A' && i <= 'Z' ? i + 32 : i);

        Compiled caseBlind ("AB[C-D]+", regexprEngineSyntax, lower);
        EXPECT_EQ (caseBlind.search ("xabCd"), std::make_pair (1, 5));
    }

    //==============================================================================
    TEST (EngineRegExp, SimpleLoopsStopStackingOnFirstUse)
    {
        // push_failure (3 bytes), exact_char a (2), then the loop's star_jump at 5.
        constexpr int starJumpAt = 5;

        Compiled disjoint ("a*b");
        ASSERT_EQ (disjoint.p.buffer[starJumpAt], (unsigned char) RegexprOpcode::star_jump);
        EXPECT_EQ (regexpr_match (&disjoint.p, "aaab", 4, 0, nullptr), 4);
        EXPECT_EQ (disjoint.p.buffer[starJumpAt], (unsigned char) RegexprOpcode::update_failure);
        EXPECT_EQ (regexpr_match (&disjoint.p, "aaab", 4, 0, nullptr), 4);
        EXPECT_EQ (regexpr_match (&disjoint.p, "aaa", 3, 0, nullptr), -1);

        Compiled overlapping ("a*a");
        EXPECT_EQ (regexpr_match (&overlapping.p, "aaa", 3, 0, nullptr), 3);
        EXPECT_EQ (overlapping.p.buffer[starJumpAt], (unsigned char) RegexprOpcode::jump);

        // A long run through a rewritten loop needs no backtracking points at all.
        const std::string longRun = repeat ("a", 100000) + "b";
        Compiled plain ("a*b");
        EXPECT_EQ (plain.search (longRun), std::make_pair (0, 100001));
    }

    TEST (EngineRegExp, BacktrackingStackIsBounded)
    {
        // Every iteration of this loop keeps two backtracking points.
        Compiled alternation ("(a|b)*c");
        EXPECT_EQ (alternation.search (repeat ("ab", 500) + "c"), std::make_pair (0, 1001));

        alternation.search (repeat ("ab", 5000) + "c");
        EXPECT_EQ (alternation.result, -2);

        // A loop that never consumes anything keeps stacking until the bound.
        Compiled empty ("()*x");
        empty.search ("x");
        EXPECT_EQ (empty.result, -2);

        RegExp re ("(a|b)*c");
        const std::string text = repeat ("ab", 5000) + "c";
        EXPECT_EQ (re.match (text.c_str()), 0);
        EXPECT_EQ (re.search (text.c_str()), 0);
        EXPECT_EQ (re.getNumGroups(), 0);
    }

    TEST (EngineRegExp, TwoTextsAndStop)
    {
        Compiled across ("bc");
        regexpr_registers r {};
        EXPECT_EQ (regexpr_match_2 (&across.p, "ab", 2, "cd", 2, 1, &r, 4), 2);
        EXPECT_EQ (regexpr_search_2 (&across.p, "ab", 2, "cd", 2, 0, 4, &r, 4), 1);
        EXPECT_EQ (r.end[0], 3);

        Compiled last ("d");
        EXPECT_EQ (regexpr_search_2 (&last.p, "ab", 2, "cd", 2, 0, 4, &r, 3), -1);
        EXPECT_EQ (regexpr_search_2 (&last.p, "ab", 2, "cd", 2, 3, -3, &r, 4), 3);
        EXPECT_EQ (regexpr_search_2 (&last.p, "ab", 2, "cd", 2, 2, -2, &r, 4), -1);

        Compiled anchored ("\\`c");
        EXPECT_EQ (regexpr_search_2 (&anchored.p, "ab", 2, "cd", 2, 2, 2, &r, 4), -1);

        EXPECT_EQ (regexpr_match (&last.p, "d", 1, 5, &r), -1);
        EXPECT_EQ (regexpr_search (&last.p, "d", 1, -1, 1, &r), -1);
    }

    //==============================================================================
    TEST (EngineRegExp, ReplaceUsesTheFirstGroupOrTheWholeMatch)
    {
        const struct { const char* pattern; const char* text; const char* replacement; const char* expected; } cases[] =
        {
            { "b(c)", "abcd", "X", "abXd" },
            { "o", "foo boo", "0", "f00 b00" },
            { "(a)|b", "abc", "X", "XXc" },
            { "x*", "abc", "-", "-a-b-c-" },
            { "x*", "", "-", "-" },
            { "()a", "aa", "X", "XaXa" },
            { "o", "foo", nullptr, "f" },
            { "z", "foo", "X", "foo" },
            { "[0-9]+", "a1b22c333", "#", "a#b#c#" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.pattern);
            RegExp re (c.pattern);
            EXPECT_STREQ (re.replace (c.text, c.replacement).get(), c.expected);
        }

        RegExp uncompiled;
        EXPECT_STREQ (uncompiled.replace ("text", "X").get(), "text");
    }

    TEST (EngineRegExp, GroupsAndTheirErrors)
    {
        RegExp re ("(\\w+)=(\\w+)");
        EXPECT_EQ (re.search ("  key=value1 "), 2);
        EXPECT_STREQ (re.getGroup (0), "key");
        EXPECT_STREQ (re.getGroup (1), "value1");

        test::LogCapture log;
        EXPECT_STREQ (re.getGroup (2), "");
        EXPECT_STREQ (re.getGroup (-1), "");
        EXPECT_EQ (log.errors, (std::vector<std::string> { "RegExp::getGroup(): bad group number 2\n",
                                                           "RegExp::getGroup(): bad group number -1\n" }));

        EXPECT_EQ (re.search ("no pair"), 0);
        EXPECT_EQ (re.getNumGroups(), 0);

        // A new compile forgets the groups; a failed one leaves nothing compiled.
        EXPECT_EQ (re.search ("a=b"), 2);
        EXPECT_EQ (re.compile ("("), 0);
        EXPECT_EQ (re.getNumGroups(), 0);
        EXPECT_EQ (re.match ("("), 0);
        EXPECT_EQ (re.compile ("\\("), 1);
        EXPECT_EQ (re.match ("("), 1);
    }
}
