#include "ScriptProgram.h"

#include "engine/bindings/ExternFunction.h"
#include "engine/core/Buffer.h"
#include "engine/script/machine/Opcodes.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace kvn::cache_test
{
    using namespace kvn::test;

    namespace
    {
        int triple (int v)  { return v * 3; }

        const char* const program =
            "int total = 0;\n"
            "int squares[0];\n"
            "class Acc { int sum; Acc(int s) { sum = s; } int add(int v) { sum += v; return sum; } };\n"
            "int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
            "int run(int n) { Acc a = new Acc(1); for (int i = 0; i < n; i++) { a.add(i); squares.append(i * i); } total = a.sum + fib(10); return total; }\n"
            "int loop() { int s = 0; int i; forloop (i = 0; 10) { if (i == 3) continue; s += i; } return s; }\n";
    }

    class CacheTest : public ScriptProgram
    {
    protected:
        std::string readFile (const std::string& path)
        {
            std::ifstream f (path, std::ios::binary);
            std::stringstream s;
            s << f.rdbuf();
            return s.str();
        }

        /** The image of the loaded program. */
        std::string image()
        {
            Buffer b;
            EXPECT_EQ (interpreter.save_state (b), 1);
            return bytesOf (b);
        }

        /** Restores bytes; the logged errors, empty when the image passed. */
        std::string restore (const std::string& bytes)
        {
            Buffer b;
            b.write (bytes.data(), 1, bytes.size());
            b.seekSet (0);
            LogCapture log;
            const int ok = interpreter.restore_state (b);
            std::string errors;

            for (auto& e : log.errors)
                errors += e;

            return ok ? errors : (errors.empty() ? std::string ("refused without a message") : errors);
        }

        static void putInt (std::string& bytes, size_t offset, int value)
        {
            std::memcpy (&bytes[offset], &value, 4);
        }
    };

    TEST_F (CacheTest, ASecondLoadRunsTheCacheWithoutCompiling)
    {
        const auto script = write ("p.sc", program);
        const auto cache = (folder / "p.cache").string();

        ASSERT_EQ (interpreter.load (script.c_str(), cache.c_str()), 1);
        EXPECT_EQ (interpreter.getCompileCount(), 1);
        const int first = call ("run", makeInt (5)).getInt();
        EXPECT_EQ (first, 1 + 10 + 55);
        const std::string written = readFile (cache);
        ASSERT_GT (written.size(), 8u);

        ASSERT_EQ (interpreter.load (script.c_str(), cache.c_str()), 1);
        EXPECT_EQ (interpreter.getCompileCount(), 1);
        EXPECT_EQ (call ("run", makeInt (5)).getInt(), first);
        EXPECT_EQ (call ("loop").getInt(), 42);
        EXPECT_EQ (lastError, "");

        // A changed define changes the preprocessed text: recompiled, the cache rewritten.
        const auto withDefine = write ("d.sc", std::string ("int k() { return K; }\n"));
        const auto defineCache = (folder / "d.cache").string();
        interpreter.setDefine ("K", "1");
        ASSERT_EQ (interpreter.load (withDefine.c_str(), defineCache.c_str()), 1);
        ASSERT_EQ (interpreter.load (withDefine.c_str(), defineCache.c_str()), 1);
        EXPECT_EQ (interpreter.getCompileCount(), 2);
        interpreter.setDefine ("K", "2");
        ASSERT_EQ (interpreter.load (withDefine.c_str(), defineCache.c_str()), 1);
        EXPECT_EQ (interpreter.getCompileCount(), 3);
        EXPECT_EQ (call ("k").getInt(), 2);

        // A changed include.
        const auto header = write ("h.h", "int h() { return 1; }\n");
        const auto withInclude = write ("i.sc", "#include <" + header + ">\n");
        const auto includeCache = (folder / "i.cache").string();
        ASSERT_EQ (interpreter.load (withInclude.c_str(), includeCache.c_str()), 1);
        ASSERT_EQ (interpreter.load (withInclude.c_str(), includeCache.c_str()), 1);
        EXPECT_EQ (interpreter.getCompileCount(), 4);
        write ("h.h", "int h() { return 7; }\n");
        ASSERT_EQ (interpreter.load (withInclude.c_str(), includeCache.c_str()), 1);
        EXPECT_EQ (interpreter.getCompileCount(), 5);
        EXPECT_EQ (call ("h").getInt(), 7);

        // A changed registry: the image is refused with its message, the text compiled and the
        // cache rewritten, so the next load runs it again.
        interpreter.addExternFunction ("triple", makeExternFunction (&triple));
        {
            LogCapture log;
            ASSERT_EQ (interpreter.load (script.c_str(), cache.c_str()), 1);
            ASSERT_EQ (log.errors.size(), 1u);
            EXPECT_EQ (log.errors[0], "Interpreter::restore_state(): different number of functions\n");
        }
        EXPECT_EQ (interpreter.getCompileCount(), 6);
        EXPECT_NE (readFile (cache), written);
        ASSERT_EQ (interpreter.load (script.c_str(), cache.c_str()), 1);
        EXPECT_EQ (interpreter.getCompileCount(), 6);
    }

    TEST_F (CacheTest, CacheAloneOnlyWithoutAScriptFile)
    {
        const auto script = write ("p.sc", program);
        const auto cache = (folder / "p.cache").string();
        ASSERT_EQ (interpreter.load (script.c_str(), cache.c_str()), 1);

        // No script file: the cache is the program.
        ASSERT_EQ (interpreter.load (nullptr, cache.c_str()), 1);
        EXPECT_EQ (call ("fib", makeInt (12)).getInt(), 144);
        const auto missing = (folder / "missing.sc").string();
        ASSERT_EQ (interpreter.load (missing.c_str(), cache.c_str()), 1);

        // A script that fails to preprocess is reported, and the cache does not stand in for it.
        const auto broken = write ("b.sc", "#include <" + (folder / "nothere.h").string() + ">\n");
        LogCapture log;
        EXPECT_EQ (interpreter.load (broken.c_str(), cache.c_str()), 0);
        EXPECT_FALSE (log.errors.empty());
        EXPECT_EQ (interpreter.isLoaded(), 0);

        LogCapture none;
        EXPECT_EQ (interpreter.load (nullptr, nullptr), 0);
        ASSERT_EQ (none.errors.size(), 1u);
        EXPECT_EQ (none.errors[0], "Interpreter::load(): bad arguments\n");
    }

    TEST_F (CacheTest, RoundTripsKeepEveryProgramWorking)
    {
        ASSERT_EQ (load (program), "");
        const std::string bytes = image();
        ASSERT_EQ (restore (bytes), "");
        EXPECT_EQ (call ("run", makeInt (4)).getInt(), 1 + 6 + 55);
        EXPECT_EQ (call ("loop").getInt(), 42);

        // The image of a restored program is the image it was restored from.
        ASSERT_EQ (restore (bytes), "");
        EXPECT_EQ (image(), bytes);
    }

    TEST_F (CacheTest, DamagedImagesAreRefusedAndLeaveTheInterpreterEmpty)
    {
        ASSERT_EQ (load (program), "");
        const std::string bytes = image();
        const int codeSize = interpreter.getCode().size();
        const auto code = std::vector<int> (interpreter.getCode().begin(), interpreter.getCode().end());

        // The code count stands before the code, the expression count after it.
        const size_t codeCountAt = bytes.size() - 4 - 4 * (size_t) codeSize - 4;
        const size_t codeAt = codeCountAt + 4;

        auto expectRefused = [&] (const std::string& damaged, const char* message)
        {
            const std::string errors = restore (damaged);
            EXPECT_NE (errors.find (message), std::string::npos) << errors;
            EXPECT_EQ (interpreter.isLoaded(), 0);
            EXPECT_EQ (interpreter.getCode().size(), 0);
            EXPECT_EQ (interpreter.getClasses().size(), 0);
        };

        // Cut at every byte.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
        {
            SCOPED_TRACE (cut);
            const std::string errors = restore (bytes.substr (0, cut));
            EXPECT_NE (errors, "");
            ASSERT_EQ (interpreter.isLoaded(), 0);
        }

        struct Patch { size_t offset; int value; const char* message; };

        // The first PUSH_CONST and the first JUMP of the code.
        size_t pushConst = 0, jump = 0;

        for (int pc = 0; pc < codeSize; pc += 1 + op::operandCounts[code[(size_t) pc]])
        {
            if (pushConst == 0 && code[(size_t) pc] == op::PUSH_CONST)
                pushConst = codeAt + 4 * (size_t) (pc + 1);

            if (jump == 0 && code[(size_t) pc] == op::JUMP)
                jump = codeAt + 4 * (size_t) (pc + 1);
        }

        ASSERT_NE (pushConst, 0u);
        ASSERT_NE (jump, 0u);

        const Patch patches[] = {
            { 0,            0x68636160,     "Interpreter::restore_state(): bad magic\n" },
            { 4,            0x12345678,     "Interpreter::restore_state(): image of another format\n" },
            { codeCountAt,  0x7fffffff,     "Interpreter::restore_state(): bad code count 2147483647\n" },
            { codeCountAt,  -1,             "Interpreter::restore_state(): bad code count -1\n" },
            { codeCountAt,  codeSize + 1,   "Interpreter::restore_state(): unexpected end of image\n" },
            { pushConst,    100000,         "Interpreter::restore_state(): bad operand at" },
            { pushConst,    -1,             "Interpreter::restore_state(): bad operand at" },
            { jump,         codeSize + 5,   "Interpreter::restore_state(): bad operand at" },
            { jump,         1,              "Interpreter::restore_state(): bad operand at" },
            { codeAt,       op::NUM_OPCODES, "Interpreter::restore_state(): bad opcode at 0\n" },
        };

        for (auto& p : patches)
        {
            SCOPED_TRACE (p.message);
            std::string damaged = bytes;
            putInt (damaged, p.offset, p.value);
            expectRefused (damaged, p.message);
        }

        // Huge or negative counts in the first tables.
        std::string damaged = bytes;
        putInt (damaged, 8, -7);
        expectRefused (damaged, "Interpreter::restore_state(): different number of libraries\n");

        // The program still loads and runs afterwards.
        ASSERT_EQ (restore (bytes), "");
        EXPECT_EQ (call ("fib", makeInt (10)).getInt(), 55);
    }
}
