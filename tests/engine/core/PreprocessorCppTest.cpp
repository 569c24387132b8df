#include "engine/core/Parser.h"

#include "LogCapture.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

extern char** environ;

namespace kvn
{
    namespace
    {
        // Runs GNU cpp on a file without line markers, system macros or system headers.
        bool runCpp (const std::string& input, const std::string& output)
        {
            std::vector<std::string> args { "cpp", "-P", "-undef", "-nostdinc", "-o", output, input };
            std::vector<char*> argv;

            for (auto& a : args)
                argv.push_back (a.data());

            argv.push_back (nullptr);

            pid_t pid = 0;

            if (posix_spawnp (&pid, "cpp", nullptr, nullptr, argv.data(), environ) != 0)
                return false;

            int status = 0;

            if (waitpid (pid, &status, 0) != pid)
                return false;

            return WIFEXITED (status) && WEXITSTATUS (status) == 0;
        }

        // The C tokens of a text, one per entry: names and numbers, literals, and every other
        // character alone. Comparing these ignores where either side puts blanks and newlines
        // (cpp -P keeps its own line breaks and spaces out tokens), but not a token that one
        // side pasted and the other did not.
        std::vector<std::string> tokensOf (const std::string& text)
        {
            std::vector<std::string> tokens;
            const auto isWord = [] (char c) { return std::isalnum ((unsigned char) c) || c == '_' || c == '.'; };

            for (size_t i = 0; i < text.size();)
            {
                const char c = text[i];

                if (std::isspace ((unsigned char) c))
                {
                    ++i;
                    continue;
                }

                size_t end = i + 1;

                if (isWord (c))
                {
                    while (end < text.size() && isWord (text[end]))
                        ++end;
                }
                else if (c == '"' || c == '\'')
                {
                    while (end < text.size() && text[end] != c)
                        end += text[end] == '\\' ? 2 : 1;

                    end = std::min (end + 1, text.size());
                }

                tokens.push_back (text.substr (i, end - i));
                i = end;
            }

            return tokens;
        }

        std::string replaceAll (std::string text, const std::string& from, const std::string& to)
        {
            for (size_t at = text.find (from); at != std::string::npos; at = text.find (from, at + to.size()))
                text.replace (at, from.size(), to);

            return text;
        }
    }

    TEST (EnginePreprocessorCpp, AgreesWithTheCPreprocessor)
    {
        const auto folder = pvl::test::makeTempFolder ("cpp");
        const std::string dir = folder.getFullPathName().toStdString();

        folder.getChildFile ("guard.h").replaceWithText ("#ifndef GUARD_H\n#define GUARD_H\n#define VALUE 7\nint guarded;\n#endif\n");

        const struct { const char* what; const char* source; } cases[] =
        {
            { "object-like macros", "#define A 1\n#define B A + A\nint x = B;\n" },
            { "nested function-like macros", "#define SQ(x) ((x) * (x))\n#define TWICE(x) (2 * (x))\ny = SQ(TWICE(3));\n" },
            { "stringizing", "#define STR(x) #x\ns = STR(hello world);\nt = STR(\"q\");\n" },
            { "pasting", "#define CAT(a, b) a ## b\n#define CAT3(a, b, c) a ## b ## c\nint CAT(foo, bar) = CAT3(1, 2, 3);\n" },
            { "stringizing and pasting in one body", "#define DECL(type, name) type name ## _v = #name;\nDECL(int, count)\n" },
            { "if with comparisons", "#define LEVEL 2\n#if LEVEL >= 2 && LEVEL < 5\nmid\n#else\nlow\n#endif\n#if 0x10 == 16\nhex\n#endif\n" },
            { "ifdef and ifndef", "#define LEVEL\n#ifdef LEVEL\nyes\n#endif\n#ifndef LEVEL\nno\n#else\nelse\n#endif\n" },
            { "defined", "#define Y\n#if defined(X) || defined(Y)\nany\n#endif\n#if defined(X)\nnone\n#endif\n" },
            { "elif naming a macro", "#define B 1\n#if 0\na\n#elif B\nb\n#else\nc\n#endif\n" },
            { "nested regions", "#if 1\n#if 0\na\n#else\nb\n#endif\n#else\nc\n#endif\n" },
            { "undef", "#define A 1\nA;\n#undef A\nA;\n" },
            { "include with a guard", "#include <@DIR@/guard.h>\n#include <@DIR@/guard.h>\nint v = VALUE;\n" },
            { "comments", "int a; /* block\n comment */ int b; // line\n#define C 3 /* c */\nint c = C;\n" },
            { "continued define", "#define LONG(a) \\\n  (a + \\\n   1)\nz = LONG(2);\n" },
            { "arguments over lines", "#define ADD(a, b) ((a) + (b))\nq = ADD(1,\n        2);\n" },
            { "parenthesis on the next line", "#define F(x) [x]\nF\n(2);\n" },
            { "line numbers", "#define A x\nA;\n\n/* two\nlines */\nint l = __LINE__;\n" },
            { "file name", "const char* f = __FILE__;\n" },
            { "literals are not expanded", "#define A 1\ns = \"A\"; c = 'A'; A;\n" },
            { "empty macro", "#define EMPTY\na EMPTY b;\n" },
            { "protected commas", "#define FIRST(a, b) a\nFIRST((1, 2), 3);\nFIRST(\"a,)\", b);\n" },
            { "macro naming itself", "#define A A + 1\nA;\n" },
            { "macro defined after its user", "#define F(x) G(x) + 1\n#define G(y) (y * 2)\nF(3);\n" },
            { "macros in arguments", "#define ONE 1\n#define INC(x) (x + ONE)\nINC(ONE);\n" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);

            const auto source = replaceAll (c.source, "@DIR@", dir);
            const auto input = folder.getChildFile ("in.c");
            const auto output = folder.getChildFile ("out.c");
            ASSERT_TRUE (input.replaceWithText (source));
            output.deleteFile();

            const std::string inputPath = input.getFullPathName().toStdString();
            ASSERT_TRUE (runCpp (inputPath, output.getFullPathName().toStdString()));
            const std::string expected = output.loadFileAsString().toStdString();

            Parser parser;
            test::LogCapture log;
            const auto produced = parser.preprocessor (source.c_str(), inputPath.c_str());
            ASSERT_NE (produced, nullptr) << (log.errors.empty() ? "" : log.errors[0]);

            EXPECT_EQ (tokensOf (produced.get()), tokensOf (expected))
                << "ours:\n" << produced.get() << "\ncpp:\n" << expected;
            EXPECT_FALSE (tokensOf (expected).empty());
        }
    }
}
