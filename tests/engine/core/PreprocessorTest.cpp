#include "engine/core/FileStdio.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Parser.h"
#include "engine/core/StrStack.h"

#include "LogCapture.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kvn
{
    namespace
    {
        // What a piece of produced text must map back to: the surviving text of one source
        // line, whose characters belong to that line and whose newline to the next one.
        struct Segment
        {
            std::string file;
            int line;
            std::string text;
        };

        std::string textOf (const std::vector<Segment>& segments)
        {
            std::string text;

            for (const auto& s : segments)
                text += s.text;

            return text;
        }

        // Checks the produced text and the file and line of every one of its offsets.
        void expectMapping (const Parser& parser, const char* produced, const std::vector<Segment>& segments)
        {
            ASSERT_NE (produced, nullptr);
            ASSERT_EQ (std::string (produced), textOf (segments));

            int offset = 0;

            for (const auto& s : segments)
            {
                for (const char c : s.text)
                {
                    SCOPED_TRACE ("offset " + std::to_string (offset) + " of " + s.file + ":" + std::to_string (s.line));
                    const char* file = parser.getFileName (offset);
                    ASSERT_NE (file, nullptr);
                    EXPECT_EQ (std::string (file), s.file);
                    EXPECT_EQ (parser.getLine (offset), c == '\n' ? s.line + 1 : s.line);
                    ++offset;
                }
            }

            EXPECT_EQ (parser.getLine (offset), -1);
            EXPECT_EQ (parser.getFileName (offset), nullptr);
        }

        std::string writeFile (const juce::File& folder, const char* name, const std::string& text)
        {
            const auto file = folder.getChildFile (name);
            EXPECT_TRUE (file.replaceWithText (text, false, false, "\n"));
            return file.getFullPathName().toStdString();
        }

        std::string canLoad (const std::string& name)
        {
            return "Parser::preprocessor(): can't load \"" + name + "\" file\n";
        }
    }

    //==============================================================================
    TEST (EnginePreprocessor, TwoFileSourceWithLineTable)
    {
        const auto folder = pvl::test::makeTempFolder ("pre");

        const auto common = writeFile (folder, "common.h",
            "#ifndef COMMON_H\n"
            "#define COMMON_H\n"
            "/* shared\n"
            "   helpers */\n"
            "#define STR(x) #x\n"
            "#define CAT(a, b) a ## b\n"
            "#define SCALE 4\n"
            "#endif\n");

        const auto main = writeFile (folder, "main.kvs",
            "#include <COMMON>\n"
            "// main script\n"
            "#ifdef SCALE\n"
            "int CAT(value, 1) = SCALE; /* four */\n"
            "#else\n"
            "int missing;\n"
            "#endif\n"
            "#if SCALE >= 4 && defined(COMMON_H)\n"
            "string name = STR(main);\n"
            "#elif OTHER\n"
            "int other;\n"
            "#endif\n"
            "int a; /* joined\n"
            " */ int b = __LINE__;\n"
            "string file = __FILE__;\n");

        Parser parser;
        parser.setDefine ("COMMON", common.c_str());

        test::LogCapture log;
        const auto produced = parser.load (main.c_str());
        EXPECT_TRUE (log.errors.empty());
        EXPECT_TRUE (log.others.empty());

        expectMapping (parser, produced.get(),
        {
            { common, 1, "\n" }, { common, 2, "\n" }, { common, 4, "\n" }, { common, 5, "\n" },
            { common, 6, "\n" }, { common, 7, "\n" }, { common, 8, "\n" },
            { main, 1, "\n" },
            { main, 2, "\n" },
            { main, 3, "\n" },
            { main, 4, "int value1 = 4; \n" },
            { main, 7, "\n" },
            { main, 8, "\n" },
            { main, 9, "string name = \"main\";\n" },
            { main, 12, "\n" },
            { main, 13, "int a; " },
            { main, 14, " int b = 14;\n" },
            { main, 15, "string file = \"" + main + "\";\n" },
        });

        // The records: the main file first, the included one after it with shifted offsets.
        ASSERT_EQ (parser.getFiles().size(), 2);
        EXPECT_EQ (parser.getFiles()[0].name, main.c_str());
        EXPECT_EQ (parser.getFiles()[0].lines.size(), 15 + 2);
        EXPECT_EQ (parser.getFiles()[1].name, common.c_str());
        EXPECT_EQ (parser.getFiles()[1].lines.size(), 8 + 2);

        const std::string text (produced.get());
        StrStack<256> line;
        EXPECT_STREQ (parser.getLineText (line, produced.get(), (int) text.find ("value1")).get(), "int value1 = 4; ");
        EXPECT_STREQ (parser.getLineText (line, produced.get(), (int) text.find ("int b")).get(), "int b = 14;");
        EXPECT_STREQ (parser.getLineText (line, produced.get(), (int) text.size()).get(), "");

        // An empty line's text is the next line that has any.
        EXPECT_STREQ (parser.getLineText (line, produced.get(), 7).get(), "int value1 = 4; ");

        EXPECT_TRUE (parser.isDefine ("NDEBUG"));
        EXPECT_TRUE (parser.isDefine ("_WIN32"));
        EXPECT_STREQ (parser.getDefine ("__FILE__"), ("\"" + main + "\"").c_str());
    }

    TEST (EnginePreprocessor, LinesKeepTheirSourceNumbers)
    {
        const struct
        {
            const char* what;
            const char* source;
            std::vector<Segment> expected;
        } cases[] =
        {
            { "interpreter line", "#!/usr/bin/kvn\na\nb",
              { { "t", 1, "\n" }, { "t", 2, "a\n" }, { "t", 3, "b" } } },
            { "block comment of three lines", "a /* one\ntwo\nthree */ b\nc\n",
              { { "t", 1, "a " }, { "t", 3, " b\n" }, { "t", 4, "c\n" } } },
            { "define on the second line", "x y\n#define Q 1\nQ z\n",
              { { "t", 1, "x y\n" }, { "t", 2, "\n" }, { "t", 3, "1 z\n" } } },
            { "line of a use after removed lines", "#define A a\n#if 0\nx\n#endif\nA __LINE__;\n",
              { { "t", 1, "\n" }, { "t", 4, "\n" }, { "t", 5, "a 5;\n" } } },
            { "use spanning lines", "#define F(a, b) a+b\nF(1,\n2);\nz\n",
              { { "t", 1, "\n" }, { "t", 2, "1+2" }, { "t", 3, ";\n" }, { "t", 4, "z\n" } } },
            { "continued directive", "#define L 1 + \\\n 2\nL\n",
              { { "t", 2, "\n" }, { "t", 3, "1 +  2\n" } } },
            { "carriage returns and line comments", "a // note\r\nb\r\n",
              { { "t", 1, "a \n" }, { "t", 2, "b\n" } } },
            { "newline inside a string", "s = \"a\nb\";\nt\n",
              { { "t", 1, "s = \"a\n" }, { "t", 2, "b\";\n" }, { "t", 3, "t\n" } } },
            { "directive in the middle of a line", "a b #define C 1\nC\n",
              { { "t", 1, "a b \n" }, { "t", 2, "1\n" } } },
            { "doubled hash", "a ## b\n\"##\"\n",
              { { "t", 1, "a # b\n" }, { "t", 2, "\"##\"\n" } } },
            { "else and elif branches", "#define B\n#if 0\nx\n#elif B\ny\n#else\nz\n#endif\n",
              { { "t", 1, "\n" }, { "t", 4, "\n" }, { "t", 5, "y\n" }, { "t", 8, "\n" } } },
            { "elif with a number stays closed", "#if 0\nx\n#elif 1\ny\n#else\nz\n#endif\n",
              { { "t", 5, "\n" }, { "t", 6, "z\n" }, { "t", 7, "\n" } } },
            { "nested regions", "#ifdef NO\n#if 1\na\n#else\nb\n#endif\n#else\nc\n#endif\n",
              { { "t", 7, "\n" }, { "t", 8, "c\n" }, { "t", 9, "\n" } } },
            { "ifndef", "#ifndef NO\na\n#endif\n#ifndef __FILE__\nb\n#endif\n",
              { { "t", 1, "\n" }, { "t", 2, "a\n" }, { "t", 3, "\n" }, { "t", 6, "\n" } } },
            { "hash and literals in an inactive region", "#if 0\n'#' \"#endif\" x\n#endif\ny\n",
              { { "t", 3, "\n" }, { "t", 4, "y\n" } } },
            { "name before a character constant", "#define A 1\nA'x' A\n",
              { { "t", 1, "\n" }, { "t", 2, "A'x' 1\n" } } },
            { "name ending the text", "#define A 1\nA",
              { { "t", 1, "\n" }, { "t", 2, "A" } } },
            { "names in strings", "#define A 1\n\"A\" A\"A\"\n",
              { { "t", 1, "\n" }, { "t", 2, "\"A\" 1\"A\"\n" } } },
            { "name joined by a comment", "#define AB 1\nA/*\n*/B x\n",
              { { "t", 1, "\n" }, { "t", 2, "1" }, { "t", 3, " x\n" } } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            Parser parser;
            test::LogCapture log;
            const auto produced = parser.preprocessor (c.source, "t");
            EXPECT_TRUE (log.errors.empty()) << (log.errors.empty() ? "" : log.errors[0]);
            expectMapping (parser, produced.get(), c.expected);
        }
    }

    TEST (EnginePreprocessor, LineMacroAppearsWithTheFirstExpansion)
    {
        Parser parser;
        auto produced = parser.preprocessor ("a __LINE__\n", "t");
        ASSERT_NE (produced, nullptr);
        EXPECT_STREQ (produced.get(), "a __LINE__\n");

        produced = parser.preprocessor ("#define X x\nX\n\n__LINE__ b\n", "t");
        ASSERT_NE (produced, nullptr);
        EXPECT_STREQ (produced.get(), "\nx\n\n4 b\n");

        // A newline after the name gives the next line; the end of the text gives -1.
        produced = parser.preprocessor ("__LINE__\n__LINE__", "t");
        ASSERT_NE (produced, nullptr);
        EXPECT_STREQ (produced.get(), "2\n__LINE__");
    }

    TEST (EnginePreprocessor, QuirksOfSinglePassExpansion)
    {
        const struct { const char* source; const char* expected; } cases[] =
        {
            // The character after a use's ')' is taken over without a second look.
            { "#define F(x) x\n#define B 2\nF(1)B B\n", "\n\n1B 2\n" },
            // The replacement is not scanned again.
            { "#define F(x) x\n#define G F\nG(1)\n", nullptr },
            // A parenthesis after a name makes it a parameter list.
            { "#define X (y)\nX(1)\n", "\n\n" },
            { "#define E\na E b\n", "\na  b\n" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.source);
            Parser parser;
            test::LogCapture log;
            const auto produced = parser.preprocessor (c.source, "t");

            if (c.expected == nullptr)
            {
                EXPECT_EQ (produced, nullptr);
                EXPECT_EQ (log.errors.size(), 1u);
            }
            else
            {
                ASSERT_NE (produced, nullptr);
                EXPECT_STREQ (produced.get(), c.expected);
            }
        }
    }

    //==============================================================================
    TEST (EnginePreprocessor, ErrorsEndTheRunWithTheirText)
    {
        const struct { const char* source; std::vector<std::string> errors; } cases[] =
        {
            { "#endif\n", { "Parser::preprocessor(): #endif is before #if\n" + canLoad ("t") } },
            { "#else\n", { "Parser::preprocessor(): #else is before #if\n" + canLoad ("t") } },
            { "#elif A\n", { "Parser::preprocessor(): #elif is before #if\n" + canLoad ("t") } },
            { "#if 1\n#elif\n#endif\n", { "Parser::preprocessor(): bad #elif argument\n" + canLoad ("t") } },
            { "#if 1\nx\n", { "Parser::preprocessor(): depth of stack is not zero\n" + canLoad ("t") } },
            { "#if\n#endif\n", { "Parser::preprocessor(): bad #if argument\n" + canLoad ("t") } },
            { "#ifdef \\\n\n#endif\n", { "Parser::preprocessor(): bad #ifdef argument\n" + canLoad ("t") } },
            { "#ifndef\n#endif\n", { "Parser::preprocessor(): bad #ifndef argument\n" + canLoad ("t") } },
            { "#if 0\n#foo\n#endif\n", { "Parser::preprocessor(): unknown prepocessor directive #foo\n" + canLoad ("t") } },
            { "#if(1)\n#endif\n", { "Parser::preprocessor(): unknown prepocessor directive #if(1)\n" + canLoad ("t") } },
            { "#if 0\n#include \"a.h\"\n#endif\n", { "Parser::expectSymbol(): bad '\"' symbol expecting '<'\n" + canLoad ("t") } },
            { "#error stop here\n", { "Parser::preprocessor(): error: \"stop here\"\n" + canLoad ("t") } },
            { "#if 1 2\n#endif\n", { "Parser::parse_if(): can't parse \"1 2\" expression\n" + canLoad ("t") } },
            { "#define F(x) x\nF;\n", { "Parser::expectSymbol(): bad ';' symbol expecting '('\n" + canLoad ("t") } },
            { "#define F(x) x\nF(1,2)\n", { "Parser::parse_define(): macro \"F\" requires 1 arguments\n" + canLoad ("t") } },
            { "#define 1x\n", { "Parser::readName(): bad name '1'\n" + canLoad ("t") } },
            { "{ (\n", { "Parser::check_braces(): some errors with count of '(' and ')' symbols\n",
                         "Parser::preprocessor(): wrong number of braces\n" + canLoad ("t") } },
            { "#include <no/such/file.h>\n", { "Parser::load(): can't open \"no/such/file.h\" file\n",
                                                "Parser::preprocessor(): can't include \"no/such/file.h\" file\n" + canLoad ("t") } },
            { "#define A B\n#define B A\nx A\n", { "Parser::parse_define(): too deep expansion of \"A\" macro\n" + canLoad ("t") } },
            { "#define F(x) G(x)\n#define G(x) F(x)\nF(1)\n", { "Parser::parse_define(): too deep expansion of \"F\" macro\n" + canLoad ("t") } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.source);
            Parser parser;
            test::LogCapture log;
            EXPECT_EQ (parser.preprocessor (c.source, "t"), nullptr);
            EXPECT_EQ (log.errors, c.errors);

            // The record of the failed run holds no offsets of the text that is gone.
            EXPECT_EQ (parser.getLine (0), -1);
        }
    }

    TEST (EnginePreprocessor, WarningsPragmasAndDefines)
    {
        const struct { const char* source; const char* expected; std::vector<std::string> warnings; } cases[] =
        {
            { "#region main\nx\n#endregion\n", "\nx\n\n",
              { "Parser::preprocessor(): extra tokens at end of #region directive\n\"main\"\n" } },
            { "#warning careful now\n", "\n", { "Parser::preprocessor(): warning: \"careful now\"\n" } },
            { "#if 0\n#warning quiet\n#endif\n", "\n", {} },
            { "#define A 1\n#define A 2\nA\n", "\n\n2\n", { "Parser::setDefine(): \"A\" is already defined\n" } },
            { "#define A 1\n#undef A B\nA\n", "\n\nA\n",
              { "Parser::preprocessor(): extra tokens at end of #undef directive\n\" B\"\n" } },
            { "#ifdef X\n#else junk\n#endif\n", "\n\n",
              { "Parser::preprocessor(): extra tokens at end of #else directive\n\"junk\"\n" } },
            { "#define F (x) [x]\nF(1)\n", "\n[1]\n", {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.source);
            Parser parser;
            test::LogCapture log;
            const auto produced = parser.preprocessor (c.source, "t");
            ASSERT_NE (produced, nullptr);
            EXPECT_STREQ (produced.get(), c.expected);
            EXPECT_EQ (log.others, c.warnings);
            EXPECT_TRUE (log.errors.empty());
        }

        Parser parser;
        test::LogCapture log;
        EXPECT_NE (parser.preprocessor ("#define X (1)\n#pragma no_optimize\n#if 0\n#pragma skipped\n#endif\n", "t"), nullptr);
        EXPECT_FALSE (parser.isDefine ("X"));
        EXPECT_EQ (log.errors, std::vector<std::string> { "Parser::readName(): bad name '1'\n" });
        EXPECT_TRUE (parser.isPragma ("no_optimize"));
        EXPECT_FALSE (parser.isPragma ("skipped"));

        parser.setDefines ("NAME=\"v\"");
        const auto produced = parser.preprocessor ("NAME;", "t");
        ASSERT_NE (produced, nullptr);
        EXPECT_STREQ (produced.get(), "\"v\";");
    }

    TEST (EnginePreprocessor, PragmaDoesNotStopASecondInclusion)
    {
        const auto folder = pvl::test::makeTempFolder ("pre");
        const auto once = writeFile (folder, "once.h", "#pragma once\nint x;\n");

        Parser parser;
        parser.setDefine ("ONCE", once.c_str());
        const auto produced = parser.preprocessor ("#include <ONCE>\n#include <ONCE>\n", "main");
        ASSERT_NE (produced, nullptr);
        EXPECT_STREQ (produced.get(), "\nint x;\n\n\nint x;\n\n");
        EXPECT_TRUE (parser.isPragma ("once"));
        EXPECT_EQ (parser.getFiles().size(), 3);
        EXPECT_STREQ (parser.getFileName (2), once.c_str());
        EXPECT_STREQ (parser.getFileName (9), once.c_str());
        EXPECT_STREQ (parser.getFileName (8), "main");
        EXPECT_EQ (parser.getLine (9), 2);
    }

    //==============================================================================
    TEST (EnginePreprocessor, FailingIncludeLogsBothFiles)
    {
        const auto folder = pvl::test::makeTempFolder ("pre");
        const auto bad = writeFile (folder, "bad.h", "int ok;\n#error broken\n");

        Parser parser;
        parser.setDefine ("BAD", bad.c_str());

        test::LogCapture log;
        EXPECT_EQ (parser.preprocessor ("a\n#include <BAD>\nb\n", "main"), nullptr);
        EXPECT_EQ (log.errors, (std::vector<std::string>
        {
            "Parser::preprocessor(): error: \"broken\"\n" + canLoad (bad),
            "Parser::preprocessor(): can't include \"BAD\" file\n" + canLoad ("main"),
        }));

        // The macros of the run stay; its records hold no offsets.
        EXPECT_TRUE (parser.isDefine ("NDEBUG"));
        EXPECT_EQ (parser.getFiles().size(), 2);
        EXPECT_EQ (parser.getLine (0), -1);
    }

    TEST (EnginePreprocessor, SelfIncludingFilesEndWithAnError)
    {
        const auto folder = pvl::test::makeTempFolder ("pre");
        const auto self = writeFile (folder, "self.h", "x\n#include <SELF>\n");
        const auto ping = writeFile (folder, "ping.h", "#include <PONG>\n#include <PONG>\n");
        const auto pong = writeFile (folder, "pong.h", "#include <PING>\n");
        const auto guarded = writeFile (folder, "guarded.h", "#ifndef GUARD\n#define GUARD\n#include <GUARDED>\ng\n#endif\n");

        Parser parser;
        parser.setDefines (("SELF=" + self + ",PING=" + ping + ",PONG=" + pong + ",GUARDED=" + guarded).c_str());

        const auto tooDeep = [] (const std::string& file)
        {
            return "Parser::preprocessor(): too deep #include of \"" + file + "\" file\n";
        };

        for (const char* name : { "SELF", "PING" })
        {
            SCOPED_TRACE (name);
            test::LogCapture log;
            EXPECT_EQ (parser.load (parser.getDefine (name)), nullptr);

            // The innermost file reports the limit; every file on the way out its can't-include line.
            ASSERT_EQ (log.errors.size(), (size_t) Parser::maxIncludeDepth);
            EXPECT_EQ (log.errors.front().rfind (tooDeep (name), 0), 0u) << log.errors.front();
            EXPECT_EQ (log.errors.back(), "Parser::preprocessor(): can't include \"" + std::string (name == std::string ("SELF") ? "SELF" : "PONG")
                                            + "\" file\n" + canLoad (parser.getDefine (name)));
        }

        // An include guard stops the recursion, since macros outlive each inclusion.
        test::LogCapture log;
        const auto produced = parser.load (guarded.c_str());
        ASSERT_NE (produced, nullptr);
        EXPECT_STREQ (produced.get(), "\n\n\n\ng\n\n");
        EXPECT_TRUE (log.errors.empty());
    }

    TEST (EnginePreprocessor, FilesComeThroughTheEngineFileSystem)
    {
        // Serves names below "pkg/" from a folder, as a mounted package would.
        class FolderFileSystem final : public FileSystem
        {
        public:
            explicit FolderFileSystem (std::string f) : folder (std::move (f))   { setCurrent (this); }
            ~FolderFileSystem() override                                        { setCurrent (nullptr); }

            FileInterface* getFile (const char* name, const char* mode) override
            {
                opened.emplace_back (name);
                const std::string n (name);
                return n.rfind ("pkg/", 0) == 0 ? FileStdio::open ((folder + "/" + n.substr (4)).c_str(), mode) : nullptr;
            }

            std::string folder;
            std::vector<std::string> opened;
        };

        const auto folder = pvl::test::makeTempFolder ("pre");
        writeFile (folder, "main.kvs", "#include <pkg/part.h>\nmain\n");
        writeFile (folder, "part.h", "part\n");

        FolderFileSystem fileSystem (folder.getFullPathName().toStdString());
        Parser parser;
        const auto produced = parser.load ("pkg/main.kvs");
        ASSERT_NE (produced, nullptr);
        EXPECT_STREQ (produced.get(), "part\n\nmain\n");
        EXPECT_EQ (fileSystem.opened, (std::vector<std::string> { "pkg/main.kvs", "pkg/part.h" }));
        EXPECT_STREQ (parser.getFileName (0), "pkg/part.h");
        EXPECT_STREQ (parser.getFileName (5), "pkg/main.kvs");

        test::LogCapture log;
        EXPECT_EQ (parser.load ("elsewhere.kvs"), nullptr);
        EXPECT_EQ (log.errors, std::vector<std::string> { "Parser::load(): can't open \"elsewhere.kvs\" file\n" });
    }

    TEST (EnginePreprocessor, FileThatReadsShortIsAnError)
    {
        // Promises more bytes than its read delivers, as a file cut off under the reader would.
        class ShortFile final : public FileInterface
        {
        public:
            const char* getName() const override                                { return "short.kvs"; }
            std::int64_t getSize() override                                     { return 100; }
            int eof() override                                                  { return 1; }
            int getc() override                                                 { return -1; }
            int seekSet (std::int64_t) override                                 { return -1; }
            int seekEnd (std::int64_t) override                                 { return -1; }
            int seekCur (std::int64_t) override                                 { return -1; }
            std::int64_t tell() override                                        { return 0; }
            int flush() override                                                { return 0; }
            std::size_t write (const void*, std::size_t, std::size_t) override  { return 0; }

            std::size_t read (void* ptr, std::size_t, std::size_t) override
            {
                std::memcpy (ptr, "int a;\n", 7);
                return 7;
            }
        };

        class ShortFileSystem final : public FileSystem
        {
        public:
            ShortFileSystem()                                                   { setCurrent (this); }
            ~ShortFileSystem() override                                         { setCurrent (nullptr); }
            FileInterface* getFile (const char*, const char*) override          { return new ShortFile(); }
        };

        ShortFileSystem fileSystem;
        Parser parser;
        test::LogCapture log;
        EXPECT_EQ (parser.load ("short.kvs"), nullptr);
        EXPECT_EQ (log.errors, std::vector<std::string> { "Parser::load(): can't read \"short.kvs\" file\n" });
    }
}
