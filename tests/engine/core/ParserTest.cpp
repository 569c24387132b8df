#include "engine/core/Parser.h"
#include "engine/core/StrStack.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kvn
{
    namespace
    {
        // The text a call throws, or "" when it returns.
        std::string thrownBy (const std::function<void()>& call)
        {
            try
            {
                call();
            }
            catch (const char* message)
            {
                return message;
            }

            return {};
        }

        using Reader = std::function<int (const char*, Str&)>;

        struct ReadCase
        {
            const char* what;
            Reader read;
            const char* text;
            const char* expected;   // the token read
            int consumed;
            const char* error;      // thrown text, or null
        };

        Reader block (char open, char close)
        {
            return [open, close] (const char* t, Str& out) { return Parser::readBlock (t, out, open, close); };
        }
    }

    TEST (EngineParser, ReadingPrimitivesConsumeAndCopyTheirTokens)
    {
        const Reader name = Parser::readName, constant = Parser::readConstant, area = Parser::readArea;
        const Reader line = Parser::readLine, token = Parser::readToken;

        const ReadCase cases[] =
        {
            { "name with colons and tilde", name, "  a1::b~c+", "a1::b~c", 9, nullptr },
            { "name starting with a digit", name, "9x", "", 0, "Parser::readName(): bad name '9'\n" },
            { "name at the end", name, "  \n", "", 0, "Parser::readName(): bad name\n" },
            { "negative exponent", constant, "1e-5)", "1e-5", 4, nullptr },
            { "hexadecimal", constant, " 0x1F;", "0x1F", 5, nullptr },
            { "unvalidated forms", constant, "1.2.3+", "1.2.3", 5, nullptr },
            { "suffixes and letters", constant, "12abc;", "12abc", 5, nullptr },
            { "sign before a constant", constant, " -1", "", 1, nullptr },
            { "escaped character constant", constant, "'\\n' x", "'\\n'", 4, nullptr },
            { "plain character constant", constant, "'a'", "'a'", 3, nullptr },
            { "two characters in quotes", constant, "'ab'", "", 0, "Parser::readConstant(): bad character constant\n" },
            { "quote at the end", constant, "'", "", 0, "Parser::readConstant(): bad character constant\n" },
            { "arguments with a quoted parenthesis", block ('(', ')'), "(a \")\" b) c", "a \")\" b", 9, nullptr },
            { "nested parentheses", block ('(', ')'), " (f(1), [2]) x", "f(1), [2]", 12, nullptr },
            { "brace block inside parentheses", block ('(', ')'), "({1})", "", 0, "Parser::readBlock(): some errors with count of '(' and ')' symbols\n" },
            { "list item", block (0, ','), "a(1,2) , b", "a(1,2) ", 8, nullptr },
            { "last list item", block (0, ','), " b ", "b ", 3, nullptr },
            { "list item with braces and quotes", block (0, ','), "{1,2} \"x,y\" 'c', z", "{1,2} \"x,y\" 'c'", 16, nullptr },
            { "unclosed block", block ('(', ')'), "(a", "a", 2, nullptr },
            { "include path", block ('<', '>'), " <dir/file.h> x", "dir/file.h", 13, nullptr },
            { "nested angle brackets", block ('<', '>'), "<a<b>c>", "a<b>c", 7, nullptr },
            { "literal contents", block ('"', '"'), "\"a\\\"b\" c", "a\\\"b", 6, nullptr },
            { "closing parenthesis first", block ('(', ')'), "a)", "", 0, "Parser::readBlock(): some errors with count of '(' and ')' symbols\n" },
            { "brace closing inside parentheses", block ('(', ')'), "(a}", "", 0, "Parser::readBlock(): some errors with count of '(' and ')' symbols\n" },
            { "lone closing brace", block (0, ','), "a}", "", 0, "Parser::readBlock(): some errors with count of '{' and '}' symbols\n" },
            { "lone closing angle bracket", block ('<', '>'), "a>", "", 0, "Parser::readBlock(): some errors with count of '<' and '>' symbols\n" },
            { "statement ending at its block", area, "a = {1, 2}; b;", "a = {1, 2}", 10, nullptr },
            { "semicolon inside a call", area, " x = f(1;2); y", "x = f(1;2);", 12, nullptr },
            { "if part before else", area, "if (a) { b; } else { c; }", "if (a) { b; }", 13, nullptr },
            { "for statement", area, "for (i = 0; i < 3; i++) { s; } t", "for (i = 0; i < 3; i++) { s; }", 30, nullptr },
            { "statement with a brace literal", area, "s = \"}\"; t", "s = \"}\";", 8, nullptr },
            { "statement to the end", area, "x = 1", "x = 1", 5, nullptr },
            { "stray closing parenthesis", area, "a);", "", 0, "Parser::readArea(): some errors with count of '(' and ')' symbols\n" },
            { "stray closing brace", area, "a};", "", 0, "Parser::readArea(): some errors with count of '{' and '}' symbols\n" },
            { "continued line", line, "abc\\\ndef\nghi", "abcdef", 8, nullptr },
            { "line after blank lines", line, "\n\n  x \\y\n", "x \\y", 8, nullptr },
            { "token", token, "  ab+c d", "ab+c", 6, nullptr },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            StrStack<256> out;
            int consumed = -1;
            const auto error = thrownBy ([&] { consumed = c.read (c.text, out); });

            if (c.error != nullptr)
            {
                EXPECT_EQ (error, c.error);
                continue;
            }

            EXPECT_EQ (error, "");
            EXPECT_STREQ (out.get(), c.expected);
            EXPECT_EQ (consumed, c.consumed);
        }
    }

    TEST (EngineParser, SymbolsNamesAndLiterals)
    {
        EXPECT_EQ (Parser::expectSymbol ("  ;x", ';'), 3);
        EXPECT_EQ (Parser::expectSymbol ("  ", 0), 2);
        EXPECT_EQ (thrownBy ([] { Parser::expectSymbol (" x", 0); }), "Parser::expectSymbol(): bad 'x' symbol expecting end of string\n");
        EXPECT_EQ (thrownBy ([] { Parser::expectSymbol (" ", ';'); }), "Parser::expectSymbol(): end of string expecting ';'\n");
        EXPECT_EQ (thrownBy ([] { Parser::expectSymbol (" ,", ';'); }), "Parser::expectSymbol(): bad ',' symbol expecting ';'\n");

        EXPECT_EQ (Parser::expectName (" while (", "while"), 6);
        EXPECT_EQ (thrownBy ([] { Parser::expectName (" whilst", "while"); }),
                   "Parser::expectName(): expecting \"while\" but have \"whilst\" name\n");

        EXPECT_EQ (Parser::skipSpaces (" \t\r\nx"), 4);
        EXPECT_EQ (Parser::nextSymbol (" \n ;"), ';');
        EXPECT_EQ (Parser::nextSymbol ("  "), 0);

        EXPECT_EQ (Parser::skipString ("\"a\\\"b\\\\\"x"), 8);
        EXPECT_EQ (Parser::skipString ("\"open"), 5);
        EXPECT_EQ (Parser::skipString ("x\"\""), 0);
        EXPECT_EQ (Parser::skipCharacter ("'a'"), 3);
        EXPECT_EQ (Parser::skipCharacter ("'\\''"), 4);
        EXPECT_EQ (Parser::skipCharacter ("'ab'"), 1);
        EXPECT_EQ (Parser::skipCharacter ("a"), 0);

        StrStack<256> out ("<");
        EXPECT_EQ (Parser::copyLiteral ("\"s\" t", out), 3);
        EXPECT_EQ (Parser::copyLiteral ("'c' t", out), 3);
        EXPECT_EQ (Parser::copyLiteral ("'cd' t", out), 0);
        EXPECT_EQ (Parser::copyLiteral ("t", out), 0);
        EXPECT_STREQ (out.get(), "<\"s\"'c'");
    }

    TEST (EngineParser, BlockMarksGiveWhatAScanOfThatBlockGives)
    {
        constexpr std::uint32_t tag = 3u * Parser::markLengthLimit;

        const struct { const char* text; char open, close; std::vector<int> marked; } cases[] =
        {
            { "{ f(a, (b)); if (c) { d = \"(\"; } }", '{', '}', { 3, 7, 16, 20 } },
            { "x = g(h(1), 2) + {3}; y", 0, ';', { 5, 7, 17 } },
            { "( ')' (x) \"\\\"(\" )", '(', ')', { 6 } },
            { "{ (a) (b", '{', '}', { 2 } },                  // unclosed: only what closed inside
            { "a ( { ) } ;", 0, ';', {} },                    // crossed brackets: nothing
            { "( [ (a) ] )", '(', ')', { 4 } },               // square brackets are not marked
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            const int n = (int) std::strlen (c.text);
            std::vector<std::uint32_t> marks ((size_t) n + 1, 0);
            int begin = 0, end = 0, plainBegin = 0, plainEnd = 0;

            const int used = Parser::scanBlockMarking (c.text, c.open, c.close, begin, end, marks.data(), tag);
            EXPECT_EQ (used, Parser::scanBlock (c.text, c.open, c.close, plainBegin, plainEnd));
            EXPECT_EQ (begin, plainBegin);
            EXPECT_EQ (end, plainEnd);

            std::vector<int> marked;

            for (int i = 0; i < n; ++i)
            {
                if (marks[(size_t) i] == 0)
                    continue;

                marked.push_back (i);
                EXPECT_EQ (marks[(size_t) i] & ~(Parser::markLengthLimit - 1), tag);

                // The mark is the whole scan of the block that opens there, closed.
                const char open = c.text[i];
                const int length = (int) (marks[(size_t) i] & (Parser::markLengthLimit - 1));
                int b = 0, e = 0;
                EXPECT_EQ (Parser::scanBlock (c.text + i, open, open == '(' ? ')' : '}', b, e), length);
                EXPECT_EQ (e, length - 1);
            }

            EXPECT_EQ (marked, c.marked);
        }
    }

    TEST (EngineParser, BraceCheckLogsWhatIsUnbalanced)
    {
        const struct { const char* text; int result; const char* error; } cases[] =
        {
            { "", 1, nullptr },
            { "f(\")\") { '(' }", 1, nullptr },
            { "f())", 0, "Parser::check_braces(): some errors with count of '(' and ')' symbols\n" },
            { "{", 0, "Parser::check_braces(): some errors with count of '{' and '}' symbols\n" },
            { "{ (", 0, "Parser::check_braces(): some errors with count of '(' and ')' symbols\n" },
            { "[[", 1, nullptr },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            test::LogCapture log;
            EXPECT_EQ (Parser::check_braces (c.text), c.result);

            if (c.error == nullptr)
                EXPECT_TRUE (log.errors.empty());
            else
                EXPECT_EQ (log.errors, std::vector<std::string> { c.error });
        }
    }

    //==============================================================================
    TEST (EngineParser, ConditionalExpressionsGoLeftToRight)
    {
        Parser parser;
        parser.setDefine ("EMPTY");
        parser.setDefine ("THREE", "3");
        parser.setDefine ("HEX", "0x10");
        parser.setDefine ("A&&B");

        const struct { const char* expression; int value; const char* error; } ifCases[] =
        {
            { "1 || 0 && 0", 0, nullptr },
            { "2 > 1", 1, nullptr },
            { "0x10 == 16", 1, nullptr },
            { "1.9", 1, nullptr },
            { "7", 7, nullptr },
            { "defined(EMPTY)", 1, nullptr },
            { "defined ( EMPTY)", 0, nullptr },
            { "THREE == 3 || defined(NOPE)", 1, nullptr },
            { "defined(NOPE) || THREE == 3", 0, nullptr },
            { "EMPTY", 0, nullptr },
            { "HEX >= 16 && (THREE < 4)", 1, nullptr },
            { "2 == 2 == 2", 0, nullptr },
            { "3 <= 2", 0, nullptr },
            { "1 != 2", 1, nullptr },
            { "((1))", 1, nullptr },
            { "defined X", 0, "Parser::expectSymbol(): bad 'X' symbol expecting '('\n" },
            { "NOPE", 0, "Parser::parse_if(): unknown token \"NOPE\" in \"NOPE\" expression\n" },
            { "!EMPTY", 0, "Parser::readName(): bad name '!'\n" },
            { "-1", 0, "Parser::readName(): bad name '-'\n" },
            { "1 = 1", 0, "Parser::readName(): bad name '='\n" },
            { "1 2", 0, "Parser::parse_if(): can't parse \"1 2\" expression\n" },
            { "1 &&", 0, "Parser::parse_if(): can't parse \"1 &&\" expression\n" },
            { "", 0, "Parser::parse_if(): can't parse \"\" expression\n" },
            { "|| 1", 0, "Parser::parse_if(): can't parse \"|| 1\" expression\n" },
            { "(1", 0, "Parser::parse_if(): some errors with count of '(' and ')' symbols in \"(1\" expression\n" },
            { "1 && (2 3)", 0, "Parser::parse_if(): can't parse \"2 3\" expression\n" },
        };

        for (const auto& c : ifCases)
        {
            SCOPED_TRACE (c.expression);
            int value = -1;
            const auto error = thrownBy ([&] { value = parser.parse_if (c.expression); });

            if (c.error != nullptr)
            {
                EXPECT_EQ (error, c.error);
            }
            else
            {
                EXPECT_EQ (error, "");
                EXPECT_EQ (value, c.value);
            }
        }

        const struct { const char* expression; int value; const char* error; } ifdefCases[] =
        {
            { "EMPTY && !NOPE", 1, nullptr },
            { "EMPTY && NOPE", 0, nullptr },
            { "NOPE || THREE", 1, nullptr },
            { "A&&B", 1, nullptr },
            { "EMPTY&&THREE", 0, nullptr },
            { "( NOPE || HEX ) && EMPTY", 1, nullptr },
            { "!(EMPTY)", 1, nullptr },
            { "! EMPTY", 0, nullptr },
            { "&& EMPTY", 0, "Parser::parse_ifdef(): can't parse \"&& EMPTY\" expression\n" },
            { "EMPTY THREE", 0, "Parser::parse_ifdef(): can't parse \"EMPTY THREE\" expression\n" },
            { "(EMPTY", 0, "Parser::parse_ifdef(): some errors with count of '(' and ')' symbols in \"(EMPTY\" expression\n" },
        };

        for (const auto& c : ifdefCases)
        {
            SCOPED_TRACE (c.expression);
            int value = -1;
            const auto error = thrownBy ([&] { value = parser.parse_ifdef (c.expression); });

            if (c.error != nullptr)
            {
                EXPECT_EQ (error, c.error);
            }
            else
            {
                EXPECT_EQ (error, "");
                EXPECT_EQ (value, c.value);
            }
        }
    }

    TEST (EngineParser, DeeplyNestedExpressionGroupsFailCleanly)
    {
        Parser parser;
        const std::string deep = std::string (100000, '(') + "1" + std::string (100000, ')');

        EXPECT_NE (thrownBy ([&] { parser.parse_if (deep.c_str()); }).find ("too many nested groups"), std::string::npos);
        EXPECT_NE (thrownBy ([&] { parser.parse_ifdef (deep.c_str()); }).find ("too many nested groups"), std::string::npos);
        EXPECT_EQ (parser.parse_if ("((((((((1))))))))"), 1);
    }

    //==============================================================================
    namespace
    {
        struct MacroCase
        {
            const char* what;
            std::vector<const char*> defines;   // name, params (null: none), body, ...
            const char* use;                    // name of the macro used
            const char* after;                  // the text after its name
            const char* expected;
            int consumed;
            const char* error;
        };
    }

    TEST (EngineParser, MacroExpansion)
    {
        const MacroCase cases[] =
        {
            { "plain macro", { "N", nullptr, "42" }, "N", ";", "42", 0, nullptr },
            { "macro in a macro", { "A", nullptr, "B + B", "B", nullptr, "1" }, "A", "", "1 + 1", 0, nullptr },
            { "macro naming itself", { "A", nullptr, "A" }, "A", "", "A", 0, nullptr },
            { "stringizing a literal", { "STR", "x", "#x" }, "STR", "(\"a\") rest", "\"\\\"a\\\"\"", 5, nullptr },
            { "stringizing words", { "STR", "x", "#x" }, "STR", "(hello world)", "\"hello world\"", 13, nullptr },
            { "stringizing needs the hash to touch", { "CAT", "a, b", "# a" }, "CAT", "(x,y)", "# x", 5, nullptr },
            { "pasting with blanks", { "CAT", "a, b", "a ## b" }, "CAT", "(x,y)", "xy", 5, nullptr },
            { "pasting with a blank before", { "CAT", "a, b", "a ##b" }, "CAT", "(x,y)", "xy", 5, nullptr },
            { "hashes after a name stay", { "CAT", "a, b", "a##b" }, "CAT", "(x,y)", "x##y", 5, nullptr },
            { "pasting at the start of the body", { "P", "a", "## a" }, "P", "(x)", "x", 3, nullptr },
            { "no arguments for one parameter", { "F", "x", "[x]" }, "F", "()", "", 0, "Parser::parse_define(): macro \"F\" requires 1 arguments\n" },
            { "empty argument ends the list", { "F", "x", "[x]" }, "F", "(a,,b) tail", "[a]", 6, nullptr },
            { "square brackets split", { "F", "x", "[x]" }, "F", "(a[1,2])", "", 0, "Parser::parse_define(): macro \"F\" requires 1 arguments\n" },
            { "parentheses protect a comma", { "F", "x", "[x]" }, "F", "((1,2))", "[(1,2)]", 7, nullptr },
            { "name without arguments", { "F", "x", "[x]" }, "F", ";", "", 0, "Parser::expectSymbol(): bad ';' symbol expecting '('\n" },
            { "use over several lines", { "F", "a, b", "a+b" }, "F", "\n  (1,\n 2) tail", "1+2", 10, nullptr },
            { "last argument keeps its blanks", { "F", "a", "[a]" }, "F", "( 1 )", "[1 ]", 5, nullptr },
            { "arguments expand first", { "STR", "x", "#x", "N", nullptr, "42" }, "STR", "(N)", "\"42\"", 3, nullptr },
            { "macro of a macro's own argument", { "F", "x", "<x>" }, "F", "(F(1))", "<<1>>", 6, nullptr },
            { "body calls a macro", { "G", "x", "F(x) F(x)", "F", "y", "<y>" }, "G", "(1)", "<1> <1>", 3, nullptr },
            { "body names a macro without its arguments", { "H", nullptr, "F", "F", "y", "<y>" }, "H", "", "", 0,
              "Parser::expectSymbol(): end of string expecting '('\n" },
            { "names inside longer words stay", { "W", nullptr, "2A xA A_ A", "A", nullptr, "1" }, "W", "", "2A xA A_ 1", 0, nullptr },
            { "names inside literals stay", { "W", nullptr, "\"A\" 'A' A", "A", nullptr, "1" }, "W", "", "\"A\" 'A' 1", 0, nullptr },
            { "names after colons", { "W", nullptr, "x::A", "A", nullptr, "1" }, "W", "", "x::1", 0, nullptr },
            { "parameter names are exact", { "F", "a, ab", "ab a" }, "F", "(1, 2)", "2 1", 6, nullptr },
            { "cycle of two macros", { "A", nullptr, "B", "B", nullptr, "A" }, "A", "", "", 0,
              "Parser::parse_define(): too deep expansion of \"A\" macro\n" },
            { "cycle through arguments", { "F", "x", "G(x)", "G", "x", "F(x)" }, "F", "(1)", "", 0,
              "Parser::parse_define(): too deep expansion of \"F\" macro\n" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            Parser parser;

            for (size_t i = 0; i + 2 < c.defines.size(); i += 3)
                parser.setDefine (c.defines[i], c.defines[i + 2], c.defines[i + 1]);

            const auto* macro = parser.getDefines().find (c.use);
            ASSERT_NE (macro, nullptr);

            StrStack<256> out;
            int consumed = -1;
            const auto error = thrownBy ([&] { consumed = parser.parse_define (macro->value, c.after, out); });

            if (c.error != nullptr)
            {
                EXPECT_EQ (error, c.error);
                continue;
            }

            EXPECT_EQ (error, "");
            EXPECT_STREQ (out.get(), c.expected);
            EXPECT_EQ (consumed, c.consumed);
        }
    }

    TEST (EngineParser, ExponentialMacroChainsStopAtTheirBound)
    {
        Parser parser;
        parser.setDefine ("M0", "x x");

        for (int i = 1; i <= 30; ++i)
        {
            const auto name = "M" + std::to_string (i), previous = "M" + std::to_string (i - 1);
            parser.setDefine (name.c_str(), (previous + " " + previous).c_str());
        }

        StrStack<256> out;
        EXPECT_EQ (thrownBy ([&] { parser.parse_define (parser.getDefines().find ("M30")->value, "", out); }),
                   "Parser::parse_define(): too long expansion of \"M30\" macro\n");

        // The bound is per use: the next use starts afresh.
        out.setEmpty();
        EXPECT_EQ (thrownBy ([&] { parser.parse_define (parser.getDefines().find ("M3")->value, "", out); }), "");
        EXPECT_EQ (out.size(), 16 + 15);
    }

    //==============================================================================
    TEST (EngineParser, DefinesFromListsAndParameters)
    {
        Parser parser;
        test::LogCapture log;

        parser.setDefines ("A,B=2, C = x,,D");
        EXPECT_TRUE (parser.isDefine ("A"));
        EXPECT_STREQ (parser.getDefine ("A"), "");
        EXPECT_STREQ (parser.getDefine ("B"), "2");
        EXPECT_STREQ (parser.getDefine ("C"), " x");
        EXPECT_TRUE (parser.isDefine ("D"));
        EXPECT_TRUE (log.errors.empty());

        parser.setDefines ("E,1F,G");
        EXPECT_TRUE (parser.isDefine ("E"));
        EXPECT_FALSE (parser.isDefine ("G"));
        EXPECT_EQ (log.errors, std::vector<std::string> { "Parser::readName(): bad name '1'\n" });

        log.errors.clear();
        parser.setDefines ("H I");
        EXPECT_TRUE (parser.isDefine ("H"));
        EXPECT_EQ (log.errors, std::vector<std::string> { "Parser::expectSymbol(): bad 'I' symbol expecting ','\n" });

        log.errors.clear();
        parser.setDefine ("F2", "a+b", " a , b");
        ASSERT_NE (parser.getDefines().find ("F2"), nullptr);
        const auto& params = parser.getDefines().find ("F2")->value.params;
        ASSERT_EQ (params.size(), 2);
        EXPECT_EQ (params[0], "a");
        EXPECT_EQ (params[1], "b");

        parser.setDefine ("F3", "x", "1");
        EXPECT_FALSE (parser.isDefine ("F3"));
        EXPECT_EQ (log.errors, std::vector<std::string> { "Parser::readName(): bad name '1'\n" });

        log.others.clear();
        parser.setDefine ("B", "3", "p");
        EXPECT_EQ (log.others, std::vector<std::string> { "Parser::setDefine(): \"B\" is already defined\n" });
        EXPECT_STREQ (parser.getDefine ("B"), "3");
        EXPECT_EQ (parser.getDefines().find ("B")->value.params.size(), 1);

        parser.removeDefine ("B");
        parser.removeDefine ("never");
        EXPECT_FALSE (parser.isDefine ("B"));
        EXPECT_STREQ (parser.getDefine ("B"), "");

        Parser copy (parser);
        parser.clearDefines();
        EXPECT_FALSE (parser.isDefine ("A"));
        EXPECT_TRUE (copy.isDefine ("A"));
        EXPECT_STREQ (copy.getDefine ("C"), " x");
    }
}
