#include "ScriptProgram.h"

#include "engine/core/Buffer.h"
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
            { "int f(int n) { int a[0]; for (int i = 0; i < n; i++) a.append(i); foreach (int v; a) v = v * 2; int s = 0; foreach (int v; a) s += v; return s + a.size(); }", "f", 10, 100 },
            { "int f(int n) { string a[0]; for (int i = 0; i < n; i++) a.append(\"ab\"); string t = \"\"; foreach (string v; a) t += v; if (t == \"abababab\") return 1; return 0; }", "f", 4, 1 },
            { "int f(int n) { int s = 0; for (int k = 0; k < 3; k++) { int a[0]; for (int i = 0; i < n; i++) a.append(i + k); foreach (int v; a) s += v; } return s; }", "f", 100, 14850 + 300 },
            { "int f(int n) { switch (n) { case 1: return 10; case 2: return 20; default: return 30; } return 0; }", "f", 2, 20 },
            { "int f(int n) { string s = \"\"; for (int i = 0; i < n; i++) s += \"ab\"; if (s == \"abababababababab\") return 1; return 0; }", "f", 8, 1 },
        };

        // The same results with and without the optimizer.
        for (const char* prefix : { "", "#define no_optimize\n" })
        {
            for (auto& k : cases)
            {
                SCOPED_TRACE (std::string (prefix) + k.script);
                ASSERT_EQ (load (std::string (prefix) + k.script), "");
                const Variable r = call (k.function, makeInt (k.argument));
                EXPECT_EQ (lastError, "");
                EXPECT_EQ (r.getType(), Variable::INT);
                EXPECT_EQ (r.getInt(), k.expected);
                EXPECT_EQ (interpreter.getStackDepth(), 0);
            }
        }
    }

    TEST_F (ScriptRunTest, IncrementsWrapLikeTheValueOperators)
    {
        // An enum's next value, a statement's ++ and an expression's ++ all wrap as + 1 does.
        struct Case { const char* script; int expected; };

        const Case cases[] = {
            { "enum { A = 2147483647, B }; int f(int n) { return B; }",                     (int) 0x80000000u },
            { "enum { A = -1, B }; int f(int n) { return B; }",                             0 },
            { "int f(int n) { int x = 2147483647; x++; return x; }",                        (int) 0x80000000u },
            { "int f(int n) { int x = n; x++; return x; }",                                 (int) 0x80000000u },
            { "int f(int n) { int x = n; return ++x; }",                                    (int) 0x80000000u },
            { "int f(int n) { int x = n; x = x + 1; return x; }",                           (int) 0x80000000u },
            { "int f(int n) { int x = -n - 1; x--; return x; }",                            0x7fffffff },
            { "int f(int n) { int a[1]; a[0] = n; a[0]++; return a[0]; }",                  (int) 0x80000000u },
        };

        for (const char* prefix : { "", "#define no_optimize\n" })
        {
            for (auto& k : cases)
            {
                SCOPED_TRACE (std::string (prefix) + k.script);
                ASSERT_EQ (load (std::string (prefix) + k.script), "");
                const Variable r = call ("f", makeInt (0x7fffffff));
                EXPECT_EQ (lastError, "");
                EXPECT_EQ (r.getType(), Variable::INT);
                EXPECT_EQ (r.getInt(), k.expected);
            }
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
            "int run() { int list[0]; return fill(3, list); }\n"
            "int nested(int n) { int out = 0; if (n >= 0) { int inner = n * 7; int tags[0]; tags.append(n);"
            " if (n > 0) { int deeper = n; nested(n - 1); inner += deeper - n; } out = inner * 10 + tags.size(); } return out; }\n"), "");

        EXPECT_EQ (call ("depth", makeInt (5)).getInt(), 15);
        EXPECT_EQ (call ("run").getInt(), 304);

        // Locals of nested blocks come back too; the block's array is one array for all calls.
        EXPECT_EQ (call ("nested", makeInt (2)).getInt(), 141);
        EXPECT_EQ (lastError, "");
    }

    TEST_F (ScriptRunTest, RecursionRestoresLocalsOfEveryKind)
    {
        // Text, float, vector and object locals come back after each recursive call, with more
        // arguments than other locals and the other way round.
        ASSERT_EQ (load (
            "class P { int v; };\n"
            "int text(int n, string s) { string mine = s + \"a\"; if (n > 0) text(n - 1, mine + \"b\"); if (mine == s + \"a\") return n; return -100; }\n"
            "int real(int n) { float h = n * 1.5; vec3 d; d.y = n; if (n > 0) real(n - 1); if (h == n * 1.5 && d.y == n) return n; return -100; }\n"
            "int refs(int n) { P p = new P(); p.v = n; if (n > 0) refs(n - 1); int r = p.v; delete p; return r; }\n"
            "int args(int a, int b, int c, int n) { if (n > 0) args(c, a, b, n - 1); return a * 100 + b * 10 + c; }\n"
            "int rotate(int n) { return args(1, 2, 3, n); }\n"
            "int one(string s) { if (s != \"aaa\") one(s + \"a\"); if (s == \"a\") return 7; return 0; }\n"
            "int deep(int n) { int a = n; int b = n; int c = n; return deep(n + 1) + a + b + c; }\n"), "");

        struct Case { const char* function; int argument; int result; };

        const Case cases[] = {
            { "real",   6, 6 },
            { "refs",   5, 5 },
            { "rotate", 4, 123 },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.function);
            EXPECT_EQ (call (k.function, makeInt (k.argument)).getInt(), k.result);
            EXPECT_EQ (lastError, "");
            EXPECT_EQ (interpreter.getStackDepth(), 0);
        }

        Variable empty;
        empty.setString ("");
        EXPECT_EQ (call ("text", makeInt (4), empty).getInt(), 4);
        EXPECT_EQ (lastError, "");

        // A text argument that is the body's only local.
        Variable a;
        a.setString ("a");
        EXPECT_EQ (call ("one", a).getInt(), 7);
        EXPECT_EQ (lastError, "");

        // Recursion without end passes the value stack's bound; the next call runs.
        call ("deep", makeInt (0));
        EXPECT_EQ (lastError, "Machine::run(): value stack is full (2048 values)\n");
        EXPECT_EQ (call ("real", makeInt (2)).getInt(), 2);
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

namespace kvn::script_run_test
{
    TEST_F (ScriptRunTest, ScriptsPassingEachBoundGetTheErrorAndTheNextCallRuns)
    {
        ASSERT_EQ (load (
            "int deep(int n) { return deep(n + 1); }\n"
            "int wide(int n) { int a = n, b = n, c = n, d = n, e = n, f = n; return wide(a + b + c + d + e + f); }\n"
            "class R { int d(R o) { return o.d(o); } };\n"
            "int objects(int unused) { R r = new R(); return r.d(r); }\n"
            "class P { int v; int operator+(P a, P b) { return a + b; } };\n"
            "int operators(int unused) { P p = new P(); P q = new P(); return p + q; }\n"
            "int fine() { return 5; }\n"), "");

        struct Case { const char* function; const char* error; };

        const Case cases[] = {
            { "deep",      "Machine::run(): call stack is full (1024 frames)\n" },
            { "wide",      "NameSpace::pushVariables(): stack overflow" },
            { "objects",   "Interpreter::pushInstance(): object context stack is full (128 entries)\n" },
            { "operators", "Machine::run(): nested runs are deeper than 200\n" },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.function);
            EXPECT_EQ (call (k.function, makeInt (0)).getInt(), 0);
            EXPECT_NE (lastError.find (k.error), std::string::npos) << lastError;
            EXPECT_EQ (interpreter.getStackDepth(), 0);

            interpreter.setInstanceDepth (0);
            EXPECT_EQ (call ("fine").getInt(), 5);
            EXPECT_EQ (lastError, "");
        }
    }

    TEST_F (ScriptRunTest, ObjectsOperatorsAndDynamicCalls)
    {
        ASSERT_EQ (load (
            "class V { int x; V(int a) { x = a; }\n"
            "  V operator+(V a, V b) { return new V(a.x + b.x); }\n"
            "  int operator==(V a, V b) { return a.x == b.x; }\n"
            "  int __get__(V o, int i) { return o.x * i; }\n"
            "  int scaled(int k) { return x * k; } };\n"
            "class W : V { W(int a) { x = a * 2; } int scaled(int k) { return x * k + 1; } };\n"
            "int sum() { V a = new V(3); V b = new V(4); V c = a + b; return c.x; }\n"
            "int same() { V a = new V(3); V b = new V(3); return a == b; }\n"
            "int element() { V a = new V(3); return a[5]; }\n"
            "int byName() { V a = new V(6); return a.call(\"scaled\", 2); }\n"
            "int virtualByName() { V a = new W(6); return a.call(\"scaled\", 2); }\n"
            "int missing() { V a = new V(6); return a.call(\"nope\", 2); }\n"
            "int stale() { V a = new V(1); V keep = a; delete a; V b = new V(2); return keep.x; }\n"
            "int twice() { V a = new V(1); delete a; delete a; return 9; }\n"
            "int nothing() { V a; return a.x; }\n"
            "int noOperator() { W a = new W(1); W b = new W(2); return a - b; }\n"), "");

        struct Case { const char* function; int result; const char* error; };

        const Case cases[] = {
            { "sum",            7,  "" },
            { "same",           1,  "" },
            { "element",        15, "" },
            { "byName",         12, "" },
            { "virtualByName",  25, "" },
            { "missing",        0,  "Machine::do_callcfd(): can't find \"nope\" function with 1 arguments\n" },
            { "stale",          0,  "UserClass::pushVariable(): object is NULL in \"V\" class\n" },
            { "twice",          9,  "" },
            { "nothing",        0,  "UserClass::pushVariable(): bad object -1\n" },
            { "noOperator",     0,  "Interpreter::user_class_operator(): can't find operator \"operator-\" in \"W\" class\n" },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.function);
            EXPECT_EQ (call (k.function).getInt(), k.result);
            EXPECT_EQ (lastError, k.error);
            EXPECT_EQ (interpreter.getStackDepth(), 0);
            interpreter.setInstanceDepth (0);
        }
    }

    TEST_F (ScriptRunTest, MethodCallsEnterAndLeaveTheirObjects)
    {
        // Calls on another object, on the object already entered, recursion through this and
        // through a reference, and objects deleted while entered.
        const std::string script =
            "class A { int n; A(int v) { n = v; }\n"
            "  int get() { return n; }\n"
            "  int other(A o) { int r = o.get(); return r * 100 + n; }\n"
            "  int same(A o) { int r = o.get(); n += 1; return r * 100 + o.get(); }\n"
            "  int down(int k) { int mine = k * n; if (k > 0) down(k - 1); return mine; }\n"
            "  int through(A o, int k) { int mine = k + n; if (k > 0) o.through(this, k - 1); return mine; }\n"
            "  int killSelf(A me) { delete me; return 1; }\n"
            "  int killCaller(A caller) { delete caller; return 2; }\n"
            "  int viaOther(A o) { return o.killCaller(this) + n; } };\n"
            "class B : A { B(int v) { n = v * 10; } int get() { return n + 1; } };\n"
            "int other() { A a = new A(3); A b = new A(4); return a.other(b) * 10 + a.get(); }\n"
            "int same() { A a = new A(5); return a.same(a); }\n"
            "int down() { A a = new A(7); return a.down(3); }\n"
            "int through() { A a = new A(1); A b = new A(2); return a.through(b, 3); }\n"
            "int mixed() { A a = new A(1); B b = new B(2); return a.other(b) + b.other(a) * 10000; }\n"
            "int killSelf() { A a = new A(1); return a.killSelf(a); }\n"
            "int killCaller() { A a = new A(1); A b = new A(2); return a.viaOther(b); }\n"
            "int none() { A a; return a.get(); }\n";

        struct Case { const char* function; int result; const char* error; };

        const Case cases[] = {
            { "other",      4033, "" },
            { "same",       506,  "" },
            { "down",       21,   "" },
            { "through",    4,    "" },
            { "mixed",      2101 + 10000 * 120, "" },
            { "killSelf",   0,    "UserClass::get_object(): object is NULL in \"A\" class\n" },
            { "killCaller", 0,    "UserClass::get_object(): object is NULL in \"A\" class\n" },
            { "none",       0,    "UserClass::set_object(): bad object -1\n" },
        };

        for (const char* prefix : { "", "#define no_optimize\n" })
        {
            ASSERT_EQ (load (prefix + script), "");

            for (auto& k : cases)
            {
                SCOPED_TRACE (std::string (prefix) + k.function);
                EXPECT_EQ (call (k.function).getInt(), k.result);
                EXPECT_EQ (lastError, k.error);
                EXPECT_EQ (interpreter.getStackDepth(), 0);
                interpreter.setInstanceDepth (0);
            }
        }
    }

    TEST_F (ScriptRunTest, MethodCallsFindTheClassesOfANewLoad)
    {
        // The machine keeps what it found for the last method call; a new load with other
        // classes at the same ids must find those.
        ASSERT_EQ (load ("class A { int n; int get() { return n + 1; } };\n"
                         "int f() { A a = new A(); int s = 0; for (int i = 0; i < 3; i++) s += a.get(); return s; }\n"), "");
        EXPECT_EQ (call ("f").getInt(), 3);

        ASSERT_EQ (load ("class B { int m; int k = 5; int get() { return k * 2 + m; } };\n"
                         "class A { int n = 7; int get() { return n; } };\n"
                         "int f() { B b = new B(); A a = new A(); return b.get() * 100 + a.get(); }\n"), "");
        EXPECT_EQ (call ("f").getInt(), 1007);
        EXPECT_EQ (lastError, "");
    }

    TEST_F (ScriptRunTest, ConstructionOrderAndConstructorErrors)
    {
        ASSERT_EQ (load (
            "int log[0];\n"
            "class A { int a = log.append(1); A() { log.append(10); } };\n"
            "class B : A { int b = log.append(2); B() { log.append(20); } };\n"
            "class C : B { int c = log.append(3); C(int x) { log.append(30 + x); } };\n"
            "class N { int n = 4; };\n"
            "class S { int depth; S inner; S(int d) { depth = d; if (d > 0) inner = new S(d - 1); log.append(depth); } };\n"
            "int makeC() { C c = new C(5); return log.size(); }\n"
            "int makeN() { N n = new N(); return n.n; }\n"
            "int makeS() { S s = new S(2); return s.depth * 10 + s.inner.depth; }\n"
            "int at(int i) { return log[i]; }\n"
            "int count() { return log.size(); }\n"), "");

        EXPECT_EQ (call ("makeC").getInt(), 6);
        EXPECT_EQ (lastError, "");
        const int expected[] = { 1, 2, 3, 10, 20, 35 };

        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (call ("at", makeInt (i)).getInt(), expected[i]) << i;

        EXPECT_EQ (call ("makeN").getInt(), 4);

        // A constructor that constructs its own class keeps the outer call's locals.
        EXPECT_EQ (call ("makeS").getInt(), 21);
        EXPECT_EQ (lastError, "");
        EXPECT_EQ (call ("count").getInt(), 9);
    }

    TEST_F (ScriptRunTest, YieldPerObjectAndComputedGoto)
    {
        ASSERT_EQ (load (
            "class G { int step() { yield 1; yield 2; return 3; } };\n"
            "G g1 = new G(); G g2 = new G();\n"
            "int one() { return g1.step(); }\n"
            "int two() { return g2.step(); }\n"
            "int jump(string where) { goto where; first: return 1; second: return 2; }\n"), "");

        EXPECT_EQ (call ("one").getInt(), 1);
        EXPECT_EQ (call ("one").getInt(), 2);
        EXPECT_EQ (call ("two").getInt(), 1);
        EXPECT_EQ (call ("one").getInt(), 3);
        EXPECT_EQ (call ("two").getInt(), 2);

        EXPECT_EQ (call ("jump", makeString ("second")).getInt(), 2);
        EXPECT_EQ (call ("jump", makeString ("first")).getInt(), 1);
        EXPECT_EQ (call ("jump", makeString ("none")).getInt(), 0);
        EXPECT_EQ (lastError, "Machine::do_gotod(): can't find \"none\" label\n");
    }

    TEST_F (ScriptRunTest, ThreadEdgeCases)
    {
        ASSERT_EQ (load (
            "int ran = 0;\n"
            "void f(int a, int b) { ran = ran + a * b; wait 0; ran = ran + 1000; }\n"
            "void bad() { int m[-1]; thread(\"f\", m); }\n"
            "int zero = 0;\n"
            "void failing(int a) { ran = 1 / zero; }\n"
            "int start() { return thread(\"f\", 2, 3); }\n"
            "int startFailing() { thread(\"failing\", 1); return 0; }\n"
            "int get() { return ran; }\n"), "");

        EXPECT_EQ (call ("bad").getInt(), 0);
        EXPECT_EQ (lastError, "UserArray::getVector(): is not a vector array");

        // A killed thread's suspended chain goes with it; its id is reused without resuming it.
        const int id = call ("start").getInt();
        EXPECT_EQ (call ("get").getInt(), 6);
        EXPECT_EQ (interpreter.getWaitList().size(), 3);
        interpreter.killThread (id);
        EXPECT_EQ (interpreter.getWaitList().size(), 0);
        EXPECT_EQ (runWaits(), 1);
        EXPECT_EQ (call ("get").getInt(), 6);

        // A thread whose first run fails is dropped.
        call ("startFailing");
        EXPECT_NE (lastError, "");
        EXPECT_EQ (interpreter.getThread (0), nullptr);
        EXPECT_EQ (runWaits(), 1);
        EXPECT_EQ (lastError, "");
    }
}

namespace kvn::script_run_test
{
    TEST_F (ScriptRunTest, RegularExpressionReplace)
    {
        interpreter.addBuiltins();
        ASSERT_EQ (load ("string r(string t, string p, string s) { return re_replace(t, p, s); }\n"
                         "string noText() { return re_replace(0, \"(a\", \"x\"); }\n"
                         "string noReplacement() { return re_replace(\"banana\", \"a\", 0); }\n"
                         "string badArgument() { return re_replace(1.5, \"a\", \"b\"); }\n"), "");

        struct Case { const char* text; const char* pattern; const char* replacement; const char* expected; };

        const Case cases[] = {
            { "hello world", "o",           "0",    "hell0 w0rld" },
            { "abc",         "x",           "y",    "abc" },
            { "key=value",   "key=(.*)",    "X",    "key=X" },
            { "a.b",         "\\.",         "\\1$1", "a\\1$1b" },
            { "",            "x",           "y",    "" },
            { "abc",         "x*",          "-",    "-a-b-c-" },
            { "aaa",         "^",           ">",    ">aaa" },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.pattern);
            Variable r;
            Variable t = makeString (k.text), p = makeString (k.pattern), s = makeString (k.replacement);
            interpreter.runFunction (r, "r", 3, "*,*,*", &t, &p, &s);
            ASSERT_EQ (r.getType(), Variable::STRING);
            EXPECT_STREQ (r.getString(), k.expected);
        }

        // A pattern that does not compile is logged and the text comes back unchanged.
        {
            LogCapture log;
            Variable r;
            Variable t = makeString ("abc"), p = makeString ("(a"), s = makeString ("x");
            interpreter.runFunction (r, "r", 3, "*,*,*", &t, &p, &s);
            EXPECT_STREQ (r.getString(), "abc");
            EXPECT_EQ (log.errors.size(), 1u);
        }

        EXPECT_STREQ (call ("noReplacement").getString(), "bnn");
        EXPECT_STREQ (call ("noText").getString(), "");
        EXPECT_EQ (call ("badArgument").getInt(), 0);
        EXPECT_EQ (lastError, "Variable::getStringSafe(): can't convert double to string");
    }

    TEST_F (ScriptRunTest, GlobalsByName)
    {
        {
            LogCapture log;
            EXPECT_EQ (interpreter.isFunction ("f", 0), 0);
            EXPECT_EQ (interpreter.isVariable ("x"), 0);
            ASSERT_EQ (log.errors.size(), 2u);
            EXPECT_EQ (log.errors[0], "Interpreter::isFunction(): global namespace is NULL\n");
            EXPECT_EQ (log.errors[1], "Interpreter::isVariable(): interpreter is not loaded\n");
        }

        ASSERT_EQ (load ("int x = 4; string s = \"t\"; int v[0]; v.append(10); v.append(20); v.append(30);\n"
                         "int m[-1];\n"
                         "namespace N { int y = 9; int g() { return y; } }\n"
                         "int f() { return x + 1; }\n"), "");

        struct Case { const char* name; int is; int value; const char* error; };

        const Case cases[] = {
            { "x",          1, 4,  "" },
            { "N::y",       1, 9,  "" },
            { "v[2]",       1, 30, "" },
            { "v[2] tail",  1, 30, "" },
            { "v[3]",       0, 0,  "Interpreter::getVariable(): bad array index \"3\" for \"v\" variable\n" },
            { "v[-1]",      0, 0,  "Interpreter::getVariable(): bad array index \"-1\" for \"v\" variable\n" },
            { "v[a]",       0, 0,  "Interpreter::getVariable(): unknown variable \"v[a]\"\n" },
            { "w[1]",       0, 0,  "Interpreter::getVariable(): unknown variable \"w\"\n" },
            { "nope",       0, 0,  "Interpreter::getVariable(): unknown variable \"nope\"\n" },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.name);
            EXPECT_EQ (interpreter.isVariable (k.name), k.is);
            LogCapture log;
            EXPECT_EQ (interpreter.getVariable (k.name).getInt(), k.value);
            EXPECT_EQ (log.errors.empty() ? std::string() : log.errors[0], k.error);
        }

        EXPECT_EQ (scriptError ([&] { interpreter.isVariable ("m[0]"); }), "UserArray::getVector(): is not a vector array");

        interpreter.setVariable ("s", makeInt (3));
        EXPECT_EQ (interpreter.getVariable ("s").getType(), Variable::INT);
        interpreter.setVariable ("v[1]", makeInt (21));
        EXPECT_EQ (interpreter.getVariable ("v[1]").getInt(), 21);
        interpreter.setVariable ("x", makeInt (40));
        EXPECT_EQ (interpreter.runFunction ("f").getInt(), 41);

        EXPECT_EQ (interpreter.isFunction ("f", 0), 1);
        EXPECT_EQ (interpreter.isFunction ("f", 1), 0);
        EXPECT_EQ (interpreter.isFunction ("N::g", 0), 1);
        interpreter.addBuiltins();
        EXPECT_EQ (interpreter.isFunction ("re_replace", 3), 1);
        EXPECT_EQ (interpreter.isFunction ("::re_replace", 3), 1);
        EXPECT_EQ (interpreter.isFunction ("re_replace", 2), 0);
    }

    TEST_F (ScriptRunTest, CompiledExpressions)
    {
        ASSERT_EQ (load ("int base = 10;\nint twice(int v) { return v * 2; }\n"), "");

        const int plain = interpreter.addExpression ("1 + 2");
        ASSERT_GE (plain, 0);
        EXPECT_EQ (interpreter.getExpressions()[plain].nameSpace, -1);
        Variable r;
        EXPECT_EQ (interpreter.runExpression (r, plain).getInt(), 3);

        const int global = interpreter.addExpression ("twice(base) + 1");
        EXPECT_EQ (interpreter.runExpression (r, global).getInt(), 21);

        const int block = interpreter.addExpression ("{ int local = 5; int inc(int v) { return v + local; } here: return local * base; }");
        ASSERT_GE (block, 0);
        EXPECT_NE (interpreter.getExpressions()[block].nameSpace, -1);
        EXPECT_EQ (interpreter.runExpression (r, block).getInt(), 50);
        EXPECT_EQ (interpreter.isExpressionVariable (block, "local"), 1);
        EXPECT_EQ (interpreter.isExpressionVariable (block, "base"), 0);
        interpreter.setExpressionVariable (block, "local", makeInt (7));
        EXPECT_EQ (interpreter.getExpressionVariable (r, block, "local").getInt(), 7);
        const int inc = interpreter.getExpressionFunction (block, "inc", 1);
        Variable one = makeInt (1);
        EXPECT_EQ (interpreter.runFunction (r, inc, 1, "*", &one).getInt(), 8);
        EXPECT_EQ (interpreter.isExpressionFunction (block, "inc", 2), 0);

        // The label of an expression is not known afterwards.
        EXPECT_FALSE (interpreter.getLabels().contains (Str ("here")));

        // A failed compile leaves the table as it was.
        const int count = interpreter.getExpressions().size();
        {
            LogCapture log;
            EXPECT_EQ (interpreter.addExpression ("1 +"), -1);
            EXPECT_FALSE (log.errors.empty());
        }
        EXPECT_EQ (interpreter.getExpressions().size(), count);

        // Removed twice: logged once more; running it is refused.
        interpreter.removeExpression (plain);
        {
            LogCapture log;
            interpreter.removeExpression (plain);
            ASSERT_EQ (log.errors.size(), 1u);
            EXPECT_EQ (log.errors[0], "Interpreter::removeExpression(): expression is already removed\n");
        }
        {
            LogCapture log;
            EXPECT_EQ (interpreter.runExpression (r, plain).getInt(), 0);
            ASSERT_EQ (log.errors.size(), 1u);
            EXPECT_EQ (log.errors[0], "Interpreter::runExpression(): expression is removed\n");
        }
        EXPECT_EQ (scriptError ([&] { interpreter.isExpressionVariable (plain, "x"); }), "Interpreter::isExpressionVariable(): expression is removed\n");
        EXPECT_EQ (scriptError ([&] { interpreter.getExpressionFunction (block, "nope", 0); }),
                   "Interpreter::getExpressionFunction(): can't find \"nope\" function with 0 arguments\n");

        // Expressions travel with the image.
        Buffer b;
        ASSERT_EQ (interpreter.save_state (b), 1);
        b.seekSet (0);
        ASSERT_EQ (interpreter.restore_state (b), 1);
        ASSERT_EQ (interpreter.getExpressions().size(), count);
        EXPECT_EQ (interpreter.getExpressions()[plain].removed, 1);
        EXPECT_EQ (interpreter.runExpression (r, global).getInt(), 21);
    }
}
