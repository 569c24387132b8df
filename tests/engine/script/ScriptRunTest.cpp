#include "ScriptProgram.h"

#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/UserThread.h"

namespace kvn::script_run_test
{
    using namespace kvn::test;

    class ScriptRunTest : public ScriptProgram {};

    TEST_F (ScriptRunTest, ProgramsReturnTheirResults)
    {
        struct Case { const char* script; const char* function; int argument; int expected; };

        const Case cases[] = {
            { "int f(int n) { return n * 2 + 1; }",                                          "f", 20, 41 },
            { "int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }",      "fib", 15, 610 },
            { "int f(int n) { int s = 0; for (int i = 0; i < n; i++) s += i; return s; }",    "f", 100, 4950 },
            { "int f(int n) { int s = 0; while (n > 0) { s += n % 10; n /= 10; } return s; }", "f", 98765, 35 },
            { "int f(int n) { int a[0]; for (int i = 0; i < n; i++) a.append(i * i); int s = 0; foreach (int v; a) s += v; return s; }", "f", 10, 285 },
            { "int f(int n) { switch (n) { case 1: return 10; case 2: return 20; default: return 30; } return 0; }", "f", 2, 20 },
            { "int f(int n) { string s = \"\"; for (int i = 0; i < n; i++) s += \"ab\"; if (s == \"abababababababab\") return 1; return 0; }", "f", 8, 1 },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.script);
            ASSERT_EQ (load (k.script), "");
            const Variable r = call (k.function, makeInt (k.argument));
            EXPECT_EQ (lastError, "");
            EXPECT_EQ (r.getType(), Variable::INT);
            EXPECT_EQ (r.getInt(), k.expected);
            EXPECT_EQ (interpreter.getStackDepth(), 0);
        }
    }
}
