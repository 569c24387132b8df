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

namespace kvn::script_run_test
{
    TEST_F (ScriptRunTest, Classes)
    {
        ASSERT_EQ (load (
            "int log[0];\n"
            "class A { int a = 1; A() { log.append(100); } ~A() { log.append(1); } int who() { return 1; } int val() { return who() * 10; } };\n"
            "class B : A { int b = 2; B() { log.append(200); } ~B() { log.append(2); } int who() { return 2; } };\n"
            "class C : B { int c; C(int x) { c = x; log.append(300 + x); } ~C() { log.append(3); } int who() { return 3; } int sum() { return a + b + c; } };\n"
            "int make(int x) { C o = new C(x); int r = o.sum() * 100 + o.val(); delete o; return r; }\n"
            "int count() { return log.size(); }\n"
            "int at(int i) { return log[i]; }\n"), "");

        EXPECT_EQ (call ("make", makeInt (7)).getInt(), 1030);
        EXPECT_EQ (lastError, "");

        const int expected[] = { 100, 200, 307, 3, 2, 1 };
        ASSERT_EQ (call ("count").getInt(), 6);

        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (call ("at", makeInt (i)).getInt(), expected[i]) << i;
    }
}

namespace kvn::script_run_test
{
    TEST_F (ScriptRunTest, RecursionRestoresLocalsAndSharesArrayContents)
    {
        ASSERT_EQ (load (
            "int depth(int n) { int mine = n * 3; if (n > 0) depth(n - 1); return mine; }\n"
            "int fill(int n, int a[]) { int here = n; a.append(n); if (n > 0) fill(n - 1, a); return here * 100 + a.size(); }\n"
            "int run() { int list[0]; return fill(3, list); }\n"), "");

        EXPECT_EQ (call ("depth", makeInt (5)).getInt(), 15);
        EXPECT_EQ (call ("run").getInt(), 304);
        EXPECT_EQ (lastError, "");
    }

    TEST_F (ScriptRunTest, CallsByIdNameAndVector)
    {
        ASSERT_EQ (load (
            "int add3(int a, int b, int c) { return a * 100 + b * 10 + c; }\n"
            "int byName() { return call(\"add3\", 1, 2, 3); }\n"
            "int byVector() { int v[0]; v.append(4); v.append(5); v.append(6); return call(\"add3\", v); }\n"
            "int byMap() { int m[-1]; m[0] = 1; return call(\"add3\", m); }\n"
            "int byZero() { return call(0, 1, 2, 3); }\n"
            "int missing() { return call(\"nope\", 1); }\n"), "");

        struct Case { const char* function; int result; const char* error; };

        const Case cases[] = {
            { "byName",   123, "" },
            { "byVector", 456, "" },
            { "byMap",    0,   "UserArray::getVector(): is not a vector array" },
            { "byZero",   0,   "Machine::do_callfd(): bad function id 0\n" },
            { "missing",  0,   "Machine::do_callfd(): can't find \"nope\" function with 1 arguments\n" },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.function);
            EXPECT_EQ (call (k.function).getInt(), k.result);
            EXPECT_EQ (lastError, k.error);
            EXPECT_EQ (interpreter.getStackDepth(), 0);
        }

        // By id: the id names the function (namespace | slot << 16) plus one.
        const int id = interpreter.getFunction ("add3", 3);
        ASSERT_GT (id, 0);
        Variable r;
        int a = 7, b = 8, c = 9;
        interpreter.runFunction (r, id, 3, "int,int,int", &a, &b, &c);
        EXPECT_EQ (r.getInt(), 789);
    }

    TEST_F (ScriptRunTest, WaitTwoCallsDeepResumesInnermostFirst)
    {
        ASSERT_EQ (load (
            "int trace[0];\n"
            "int inner() { trace.append(1); wait 5; trace.append(2); return 7; }\n"
            "int middle() { int r = inner(); trace.append(r); return r + 1; }\n"
            "int outer() { int r = middle(); trace.append(r); return r * 10; }\n"
            "int count() { return trace.size(); }\n"
            "int at(int i) { return trace[i]; }\n"), "");

        EXPECT_EQ (call ("outer").getInt(), 5);
        EXPECT_EQ (lastError, "");
        EXPECT_EQ (call ("count").getInt(), 1);

        // Three pairs and the end of the chain.
        auto& waits = interpreter.getWaitList();
        ASSERT_EQ (waits.size(), 7);
        EXPECT_EQ (waits[1], -1);
        EXPECT_EQ (waits[6], -1);

        EXPECT_EQ (runWaits(), 1);
        EXPECT_EQ (lastError, "");
        EXPECT_EQ (interpreter.getWaitList().size(), 0);
        EXPECT_EQ (interpreter.getStackDepth(), 0);

        const int expected[] = { 1, 2, 7, 8 };
        ASSERT_EQ (call ("count").getInt(), 4);

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (call ("at", makeInt (i)).getInt(), expected[i]);
    }

    TEST_F (ScriptRunTest, YieldContinuesAfterItself)
    {
        ASSERT_EQ (load ("int g(int a) { yield a; yield a + 100; return -1; }\n"), "");

        const int expected[] = { 1, 101, -1, -1 };

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (call ("g", makeInt (i + 1)).getInt(), expected[i]) << i;

        EXPECT_EQ (interpreter.getStackDepth(), 0);
    }

    TEST_F (ScriptRunTest, ThreadsRunInTheNextPass)
    {
        ASSERT_EQ (load (
            "int seen = 0; int calls = 0;\n"
            "void worker(int a, int b) { seen = a * 10 + b; calls++; }\n"
            "void waiter() { calls += 100; wait 0; calls += 1000; }\n"
            "void spawner() { thread(\"worker\", 3, 4); }\n"
            "int start() { thread(\"worker\", 1, 2); return seen; }\n"
            "int startWaiter() { thread(\"waiter\"); return calls; }\n"
            "int startSpawner() { thread(\"spawner\"); return 0; }\n"
            "int get() { return seen * 10000 + calls; }\n"), "");

        // The thread runs after the call that started it returned, with its arguments.
        EXPECT_EQ (call ("start").getInt(), 0);
        EXPECT_EQ (call ("get").getInt(), 120001);

        // It ran once and stays in the table, inactive.
        ASSERT_EQ (interpreter.getNumThreadSlots(), 1);
        EXPECT_NE (interpreter.getThread (0), nullptr);
        EXPECT_EQ (interpreter.getThread (0)->getStartAddress(), -1);

        // A waiting thread resumes in the resumption pass and is removed when its chain ends.
        EXPECT_EQ (call ("startWaiter").getInt(), 1);
        EXPECT_EQ (call ("get").getInt() % 10000, 101);
        EXPECT_NE (interpreter.getThread (1), nullptr);
        EXPECT_EQ (runWaits(), 1);
        EXPECT_EQ (call ("get").getInt() % 10000, 1101);
        EXPECT_EQ (interpreter.getThread (1), nullptr);

        // A thread started inside the thread pass first runs in the next pass.
        call ("startSpawner");
        const int before = call ("get").getInt();
        EXPECT_EQ (before / 10000, 12);
        EXPECT_EQ (runWaits(), 1);
        EXPECT_EQ (call ("get").getInt() / 10000, 34);
        EXPECT_EQ (interpreter.getStackDepth(), 0);
    }
}
