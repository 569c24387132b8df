#include "ScriptProgram.h"

#include "engine/bindings/ExternClass.h"
#include "engine/bindings/ExternClassFunction.h"
#include "engine/core/Buffer.h"
#include "engine/core/Stream.h"

namespace kvn::state_test
{
    using namespace kvn::test;

    namespace
    {
        int writeInt (Stream_t* s, int v)   { return s->writeInt (v); }
        int readInt (Stream_t* s)           { return s->readInt(); }

        /** The least Stream class the hooks need: writeInt and readInt. */
        ExternClassBase* makeStreamClass()
        {
            auto* streams = new ExternClass<Stream_t>();
            streams->add_function ("writeInt", makeExternClassFunction (&writeInt));
            streams->add_function ("readInt", makeExternClassFunction (&readInt));
            return streams;
        }

        const char* const program =
            "int marker = 0; int order[0]; int counter = 3; string name = \"state\";\n"
            "class P { int v; P(int x) { v = x; }\n"
            "  void __save__(Stream s) { s.writeInt(v * 10); order.append(v); }\n"
            "  void __save__() { order.append(-1); }\n"
            "  void __restore__(Stream s) { v = s.readInt(); } };\n"
            "class Q { int w; void __save__() { order.append(100); } void __restore__() { w = 55; } };\n"
            "P first = new P(1); P second = new P(2); Q q = new Q();\n"
            "void __save__(Stream s) { s.writeInt(777); order.append(1000); }\n"
            "void __restore__(Stream s) { marker = s.readInt(); }\n"
            "int worker() { counter += 1; wait 0; counter += 100; return 0; }\n"
            "int start() { thread(\"worker\"); return 0; }\n"
            "int pending() { wait 1; counter += 1000; return 0; }\n"
            "int values() { return first.v * 10000 + second.v * 100 + q.w; }\n"
            "int orderAt(int i) { return order[i]; }\n"
            "int orderCount() { return order.size(); }\n"
            "int get() { return counter; }\n";
    }

    class StateTest : public ScriptProgram
    {
    protected:
        void SetUp() override
        {
            ScriptProgram::SetUp();
            interpreter.addExternClass ("Stream", makeStreamClass());
        }
    };

    TEST_F (StateTest, SaveThenRestoreIntoAFreshInterpreterKeepsEverything)
    {
        ASSERT_EQ (load (program), "");

        // A thread that waits, a chain suspended outside threads, an expression.
        call ("start");
        EXPECT_EQ (call ("get").getInt(), 4);
        call ("pending");
        const int expression = interpreter.addExpression ("counter * 2");
        ASSERT_GE (expression, 0);

        Buffer state;
        ASSERT_EQ (interpreter.saveState (state), 1);

        // Hooks: the Stream form only where both exist, classes in table order, the global last.
        const int expected[] = { 1, 2, 100, 1000 };
        ASSERT_EQ (call ("orderCount").getInt(), 4);

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (call ("orderAt", makeInt (i)).getInt(), expected[i]);

        Interpreter fresh;
        Interpreter::Scope freshScope (fresh);
        fresh.addExternClass ("Stream", makeStreamClass());
        state.seekSet (0);
        ASSERT_EQ (fresh.restoreState (state), 1);

        Variable r;
        EXPECT_EQ (fresh.runFunction (r, "values", 0, "").getInt(), 10 * 10000 + 20 * 100 + 55);
        EXPECT_EQ (fresh.getVariable ("marker").getInt(), 777);
        EXPECT_STREQ (fresh.getVariable ("name").getString(), "state");
        // The image was written before the hooks ran.
        EXPECT_EQ (fresh.runFunction (r, "orderCount", 0, "").getInt(), 0);
        EXPECT_EQ (fresh.runExpression (r, expression).getInt(), 8);

        // The waits resume in the restored interpreter: the thread's chain and the plain one.
        EXPECT_EQ (fresh.runWaits(), 1);
        EXPECT_EQ (fresh.runFunction (r, "get", 0, "").getInt(), 1104);
        EXPECT_EQ (fresh.getStackDepth(), 0);
    }

    TEST_F (StateTest, ARestoreIntoAnotherRegistryIsRefusedAndLeavesTheInterpreterEmpty)
    {
        ASSERT_EQ (load ("int x = 5;\n"), "");
        Buffer state;
        ASSERT_EQ (interpreter.saveState (state), 1);

        Interpreter other;
        Interpreter::Scope otherScope (other);
        state.seekSet (0);
        LogCapture log;
        EXPECT_EQ (other.restoreState (state), 0);
        ASSERT_EQ (log.errors.size(), 2u);
        EXPECT_EQ (log.errors[0], "Interpreter::restore_state(): different number of classes\n");
        EXPECT_EQ (log.errors[1], "Interpreter::restoreState(): can't restore state\n");
        EXPECT_EQ (other.isLoaded(), 0);
    }
}
