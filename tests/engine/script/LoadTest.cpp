#include "ScriptTestSupport.h"

#include "engine/core/LogCapture.h"
#include "engine/script/machine/NameSpace.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kvn::load_test
{
    using namespace kvn::test;

    /** Loads scripts written to a temporary folder. */
    class LoadTest : public ScriptTest
    {
    protected:
        std::filesystem::path folder;

        void SetUp() override
        {
            folder = std::filesystem::temp_directory_path() / ("kvn_load_test_" + std::to_string (::getpid()));
            std::filesystem::create_directories (folder);
        }

        void TearDown() override
        {
            std::error_code ec;
            std::filesystem::remove_all (folder, ec);
        }

        std::string write (const char* name, const std::string& text)
        {
            const auto path = (folder / name).string();
            std::ofstream (path, std::ios::binary) << text;
            return path;
        }
    };

    TEST_F (LoadTest, BadScriptsAreReportedAtTheirFileAndLine)
    {
        struct Case { const char* script; int line; const char* message; const char* sourceLine; };

        const Case cases[] = {
            { "int x;\nx = ;\n",                                    2, "Interpreter::parse_expression(): can't parse \"\" expression\n", "x = ;" },
            { "int x;\n/* a\nblock\ncomment */\nx = y;\n",          5, "Interpreter::parse_expression(): unknown token \"y\" in \"y\" expression\n", "x = y;" },
            { "#define TWO(a) \\\n  (a + \\\n   a)\nint x = TWO(1);\nnope;\n", 5, "Interpreter::parse(): unknown token \"nope\"\n", "nope;" },
            { "int f() {\n  int a;\n  if (a) {\n    a = q;\n  }\n}\n", 4, "Interpreter::parse_expression(): unknown token \"q\" in \"q\" expression\n", "a = q;" },
            { "int x;\nwhile (x) {\n  x++;\n  break;\n}\ncontinue;\n", 6, "Interpreter::parse(): continue statement not within loop\n", "continue;" },
            { "int x;\nx = 1.5e;\n",                                2, "Interpreter::parse_expression_constant(): bad float constant \"1.5e\" error after 'e'\n", "x = 1.5e;" },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.script);
            const auto path = write ("bad.sc", k.script);
            LogCapture log;
            EXPECT_EQ (interpreter.load (path.c_str()), 0);
            ASSERT_EQ (log.errors.size(), 1u);
            EXPECT_EQ (log.errors[0], path + ":" + std::to_string (k.line) + ": " + k.message);
            ASSERT_FALSE (log.others.empty());
            EXPECT_NE (log.others.back().find (k.sourceLine), std::string::npos) << log.others.back();
            EXPECT_EQ (interpreter.isLoaded(), 0);
            EXPECT_EQ (interpreter.getCode().size(), 0);
        }

        // The next good script compiles.
        const auto good = write ("good.sc", "int x = 1;\nx++;\n");
        LogCapture log;
        EXPECT_EQ (interpreter.load (good.c_str()), 1);
        EXPECT_TRUE (log.errors.empty());
        EXPECT_EQ (interpreter.isLoaded(), 1);
    }

    TEST_F (LoadTest, ErrorsInsideAnIncludedFileNameThatFile)
    {
        const auto inner = write ("inner.h", "int ok;\n\nok = missing;\n");
        const auto outer = write ("outer.sc", "int first;\n#include <" + inner + ">\nfirst = 2;\n");
        LogCapture log;
        EXPECT_EQ (interpreter.load (outer.c_str()), 0);
        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], inner + ":3: Interpreter::parse_expression(): unknown token \"missing\" in \"missing\" expression\n");
    }

    TEST_F (LoadTest, LoadEndsTheTopLevelCodeAndForgetsItsDefines)
    {
        const auto path = write ("ok.sc", "#define MINE 1\nint x = MINE;\ngoto done;\nx = 2;\ndone:\n");
        ASSERT_EQ (interpreter.load (path.c_str()), 1);

        auto& code = interpreter.getCode();
        ASSERT_GE (code.size(), 3);
        EXPECT_EQ (code[code.size() - 1], 154);
        EXPECT_EQ (code[code.size() - 3], 9);
        EXPECT_EQ (interpreter.getParser().isDefine ("MINE"), 0);
        EXPECT_EQ (interpreter.getParser().isDefine ("__VERSION__"), 0);

        LogCapture log;
        const auto bad = write ("label.sc", "goto nowhere;\n");
        EXPECT_EQ (interpreter.load (bad.c_str()), 0);
        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "Interpreter::load(): can't find \"nowhere\" label\n");

        LogCapture log2;
        EXPECT_EQ (interpreter.load (nullptr), 0);
        ASSERT_EQ (log2.errors.size(), 1u);
        EXPECT_EQ (log2.errors[0], "Interpreter::load(): bad arguments\n");
    }

    TEST_F (LoadTest, DebugReportsAreTheFixedText)
    {
        const std::string expected = "this binary is built without debugging support\n";
        EXPECT_EQ (expected.size(), 47u);

        for (const Str& report : { interpreter.dump_memory_usage(), interpreter.dump_disassemble(), interpreter.dump_analyze(),
                                   interpreter.dump_call_stack(), interpreter.dump_stack() })
            EXPECT_EQ (std::string (report.get()), expected);
    }

    TEST_F (LoadTest, AWholeProgramCompiles)
    {
        const auto path = write ("program.sc",
            "#define TWO(a) (a + a)\n"
            "namespace ns { int shared = 1; }\n"
            "enum { RED = 3, GREEN };\n"
            "class Base { int v; Base() { v = 1; } int get() { return v; } };\n"
            "class Derived : Base { int extra; int get() { return extra + TWO(2); } };\n"
            "int f(int a, int b = 5) { return a * b; }\n"
            "int arr[] = (1, 2, 3);\n"
            "int total = ns::shared;\n"
            "foreach (int x; arr) total += x;\n"
            "forloop (int i = 0; 10) { if (i % 2) continue; total++; }\n"
            "switch (total) { case RED: total = 0; break; case GREEN: default: total--; }\n"
            "Derived d = new Derived();\n"
            "total = d.get() + f(1);\n"
            "do { total--; } while (total > 0);\n"
            "goto done;\n"
            "total = -1;\n"
            "done:\n");

        LogCapture log;
        EXPECT_EQ (interpreter.load (path.c_str()), 1);
        EXPECT_TRUE (log.errors.empty()) << (log.errors.empty() ? "" : log.errors[0]);
    }
}
