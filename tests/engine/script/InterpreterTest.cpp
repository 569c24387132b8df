#include "ScriptTestSupport.h"

#include "engine/core/LogCapture.h"
#include "engine/script/ExternFunctionBase.h"
#include "engine/script/machine/UserArray.h"
#include "engine/script/machine/UserThread.h"
#include "engine/script/machine/ValueStack.h"

namespace kvn::interpreter_test
{
    using namespace kvn::test;

    using InterpreterTest = ScriptTest;

    /** A registry entry that only counts its arguments. */
    class CountingFunction final : public ExternFunctionBase
    {
    public:
        CountingFunction (int n, const char* defaults = "") : numArgs (n), argText (defaults) {}

        ExternFunctionBase* clone() const override      { return new CountingFunction (numArgs, argText.get()); }
        int getNumArgs() const override                 { return numArgs; }
        const Str& getDefaultArgs() const override      { return argText; }
        void run (ValueStack& stack) override           { stack.depth -= numArgs; stack.push().setInt (numArgs); }

    private:
        int numArgs;
        Str argText;
    };

    TEST_F (InterpreterTest, BuiltinTypesLabelsAndReaders)
    {
        const std::pair<const char*, int> types[] = { { "void", 0 }, { "int", 0 }, { "long", 1 }, { "ivec3", 8 }, { "dmat4", 11 }, { "string", 13 } };

        for (const auto& [name, tag] : types)
        {
            EXPECT_EQ (interpreter.get_builtin_type (name), tag) << name;
            EXPECT_EQ (interpreter.isBuiltinType (name), 1) << name;
        }

        EXPECT_EQ (interpreter.isBuiltinType ("Int"), 0);
        EXPECT_EQ (scriptError ([&] { interpreter.get_builtin_type ("Int"); }), "Interpreter::get_builtin_type(): unknown type of Variable\n");

        const std::pair<const char*, int> labels[] = {
            { "loop:", 1 }, { "1st_label:", 1 }, { "public:", 0 }, { "default:", 0 }, { "a:b:", 0 }, { "name", 0 }, { ":", 0 } };

        for (const auto& [token, expected] : labels)
            EXPECT_EQ (interpreter.isLabel (token), expected) << token;

        EXPECT_EQ (interpreter.isName ("~dtor"), 1);
        EXPECT_EQ (interpreter.isName ("9x"), 0);
        EXPECT_EQ (interpreter.isName (""), 0);

        EXPECT_EQ (interpreter.getNumArgs (""), 0);
        EXPECT_EQ (interpreter.getNumArgs ("a, f(b, c), \"x,y\""), 3);

        Str out;
        const char* source = "  \"ab\"\n  \"cd\" rest";
        const int n = interpreter.readString (source, out);
        EXPECT_STREQ (out.get(), "abcd");
        EXPECT_STREQ (source + n, " rest");

        interpreter.readWord ("  ns::name: x", out);
        EXPECT_STREQ (out.get(), "ns::name");
        interpreter.readQualifiedName (" ::a::b~(", out);
        EXPECT_STREQ (out.get(), "::a::b~");

        EXPECT_EQ (interpreter.getOperatorPriority (40), 11);
        EXPECT_EQ (interpreter.getOperatorPriority (58), 1);
        EXPECT_EQ (interpreter.getOperatorClass (33), 0);
        EXPECT_EQ (interpreter.getOperatorClass (57), -1);
        EXPECT_EQ (interpreter.getOperatorClass (5), 1);
        EXPECT_STREQ (interpreter.getVersion(), "1.00");
        for (const char* word : { "breakpoint", "throw", "this", "do", "is_quat", "class_cast", "foreachkey", "disassemble" })
            EXPECT_EQ (interpreter.isReservedWord (word), 1) << word;

        // Same first letter and length as a reserved word, or the same first and last letters.
        for (const char* word : { "total", "thin", "dot", "is_quad", "class_cats", "foreachkez", "", "t", "breakpoints" })
            EXPECT_EQ (interpreter.isReservedWord (word), 0) << word;

        EXPECT_EQ (interpreter.getParser().isDefine ("HAS_REGEXP"), 1);

        EXPECT_EQ (scriptError ([&] { interpreter.popStack(); }), "Interpreter::popStack(): stack underflow\n");
        interpreter.getStack().push().setInt (4);
        EXPECT_EQ (interpreter.popStack().getInt(), 4);
    }

    TEST_F (InterpreterTest, ExternFunctionRegistry)
    {
        test::LogCapture log;
        interpreter.addExternFunction ("f", new CountingFunction (1));
        interpreter.addExternFunction ("f", new CountingFunction (2));

        auto* refused = new CountingFunction (1);
        interpreter.addExternFunction ("f", refused);
        delete refused;     // a refused object stays with the caller

        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "Interpreter::addExternFunction(): \"f\" function with 1 arguments is already defined\n");
        EXPECT_EQ (interpreter.getNumExternFunctions(), 2);

        EXPECT_EQ (interpreter.get_extern_function ("f", 2), 1);
        EXPECT_EQ (interpreter.get_extern_function ("::f", 1), 0);
        EXPECT_EQ (scriptError ([&] { interpreter.get_extern_function ("f", 3); }),
                   "Interpreter::get_extern_function(): can't find \"f\" function with 3 arguments\n");
        EXPECT_EQ (scriptError ([&] { interpreter.get_extern_function ("g", 0); }), "Interpreter::get_extern_function(): can't find \"g\" function\n");

        // With defaults allowed, the first entry of the name that has default arguments, whatever its count.
        interpreter.addExternFunction ("h", new CountingFunction (1));
        interpreter.addExternFunction ("h", new CountingFunction (3, ",0,0"));
        EXPECT_EQ (interpreter.get_extern_function ("h", 2, 1), 3);
        EXPECT_EQ (interpreter.get_extern_function ("h", 5, 1), 3);
        EXPECT_NE (scriptError ([&] { interpreter.get_extern_function ("h", 2, 0); }), "");

        interpreter.addExternLibrary ("engine.controls");
        interpreter.addExternLibrary ("engine.controls");
        EXPECT_EQ (interpreter.isExternLibrary ("engine.controls"), 1);
        EXPECT_EQ (log.errors.back(), "Interpreter::addExternLibrary(): \"engine.controls\" library is already defined\n");

        EXPECT_EQ (interpreter.getExternClass (-1), nullptr);
        EXPECT_EQ (interpreter.getExternClass (0), nullptr);
        EXPECT_EQ (log.errors.back(), "Interpreter::getExternClass(): bad type 0\n");
        EXPECT_EQ (interpreter.findExternClass ("Node"), -1);
        EXPECT_EQ (scriptError ([&] { interpreter.get_extern_class ("::Node"); }), "Interpreter::get_extern_class(): can't find \"Node\" class\n");
        EXPECT_EQ (interpreter.getExternInfo(), Str ("this binary is built without extern info\n"));
    }
}

namespace kvn::interpreter_test
{
    TEST_F (InterpreterTest, ThreadAndArrayIdTablesReuseFreedIds)
    {
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (interpreter.addThread (new UserThread (i)), i);

        // The first freed id comes back first, then the one that took its place.
        interpreter.removeThread (2);
        interpreter.removeThread (5);
        interpreter.removeThread (5);       // an empty slot is left alone
        EXPECT_EQ (interpreter.getThread (5), nullptr);
        EXPECT_EQ (interpreter.addThread (new UserThread (20)), 2);
        EXPECT_EQ (interpreter.addThread (new UserThread (50)), 5);
        EXPECT_EQ (interpreter.addThread (new UserThread (80)), 8);
        EXPECT_EQ (interpreter.getThread (5)->getFunction(), 50);

        interpreter.removeThread (1);
        interpreter.removeThread (3);
        interpreter.removeThread (7);
        EXPECT_EQ (interpreter.addThread (new UserThread()), 1);
        EXPECT_EQ (interpreter.addThread (new UserThread()), 7);
        EXPECT_EQ (interpreter.addThread (new UserThread()), 3);

        EXPECT_EQ (scriptError ([&] { interpreter.killThread (interpreter.getNumThreadSlots()); }), "Interpreter::killThread(): bad thread id 9\n");
        EXPECT_EQ (scriptError ([&] { interpreter.killThread (-1); }), "Interpreter::killThread(): bad thread id -1\n");
        EXPECT_EQ (scriptError ([&] { interpreter.killThread (4); }), "");
        EXPECT_EQ (interpreter.getThread (4), nullptr);

        // Arrays follow the same rules; the vector of a map array is refused.
        const int first = interpreter.addUserArray (new UserArray());
        const int second = interpreter.addUserArray (new UserArray());
        auto* map = new UserArray();
        interpreter.getStack().push().setInt (-1);
        map->constructor();
        const int third = interpreter.addUserArray (map);
        interpreter.removeUserArray (first);
        interpreter.removeUserArray (second);
        EXPECT_EQ (interpreter.addUserArray (new UserArray()), first);
        EXPECT_EQ (interpreter.addUserArray (new UserArray()), second);
        interpreter.getStack().push().setInt (2);
        interpreter.getArray (first)->constructor();
        EXPECT_EQ (interpreter.getUserArrayVector (first).size(), 2);
        EXPECT_EQ (scriptError ([&] { interpreter.getUserArrayVector (third); }), "UserArray::getVector(): is not a vector array");
        EXPECT_EQ (scriptError ([&] { interpreter.getUserArrayVector (third + 1); }), "UserArray::getVector(): is not a vector array\n");
    }
}
