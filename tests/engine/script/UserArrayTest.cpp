#include "ScriptTestSupport.h"

#include "engine/script/machine/UserArray.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace kvn::array_test
{
    using namespace kvn::test;

    class UserArrayTest : public ScriptTest
    {
    protected:
        /** A declared array of the given size (-1: a map), registered in the interpreter. */
        UserArray& declare (int size)
        {
            auto* a = new UserArray();
            interpreter.addArray (a);
            interpreter.getStack().push().setInt (size);
            a->constructor();
            return *a;
        }

        UserArray& vectorOf (std::initializer_list<int> values)
        {
            UserArray& a = declare (0);

            for (int v : values)
                a.append (makeInt (v));

            return a;
        }

        int idOf (UserArray& a)
        {
            auto& table = interpreter.getArrays();

            for (int i = 0; i < table.size(); ++i)
                if (table[i] == &a)
                    return i;

            return -1;
        }

        /** Runs a method through the machine's stack protocol: arguments first on top. */
        Variable run (UserArray& a, const char* name, std::vector<Variable> args)
        {
            auto& stack = interpreter.getStack();
            const int before = stack.depth;

            for (auto it = args.rbegin(); it != args.rend(); ++it)
                stack.push() = *it;

            a.runFunction (UserArray::getFunction (name, (int) args.size()));
            EXPECT_EQ (stack.depth, before + 1) << name << ": every method leaves one slot";
            return stack.pop();
        }

        std::string text (UserArray& a)
        {
            std::string s;
            Variable i;

            for (int k = 0; k < a.size(); ++k)
            {
                a.get (i, makeInt (k));
                s += (s.empty() ? "" : " ") + std::string (i.getTypeInfo().get());
            }

            return s;
        }
    };

    TEST_F (UserArrayTest, VectorAndMapMethods)
    {
        UserArray& v = vectorOf ({ 1, 3, 5 });
        UserArray& m = declare (-1);
        m.append (makeInt (9), makeString ("nine"));
        m.append (makeInt (2), makeString ("two"));
        m.append (makeInt (5), makeString ("five"));

        struct Case
        {
            UserArray* array;
            const char* method;
            std::vector<Variable> args;
            const char* result;     // description of the result, or the error
        };

        const Case cases[] = {
            { &v, "size", {}, "int: 3" },
            { &v, "get", { makeInt (-1) }, "UserArray::get(): bad array index -1" },
            { &v, "get", { makeInt (2) }, "int: 5" },
            { &m, "get", { makeInt (0) }, "string: \"two\"" },
            { &m, "get", { makeInt (3) }, "UserArray::get(): bad array index 3" },
            { &v, "check", { makeInt (2) }, "int: 1" },
            { &v, "check", { makeInt (7), makeString ("d") }, "string: \"d\"" },
            { &m, "check", { makeInt (7), makeString ("d") }, "string: \"d\"" },
            { &m, "check", { makeInt (5), makeString ("d") }, "string: \"five\"" },
            { &v, "find", { makeInt (5) }, "int: 2" },
            { &v, "find", { makeInt (4) }, "int: -1" },
            { &v, "find", { makeInt (4), makeString ("none") }, "string: \"none\"" },
            { &m, "find", { makeString ("nine") }, "int: 9" },
            { &m, "find", { makeString ("ten") }, "int: -1" },
            { &v, "append", { makeInt (4), makeInt (0) }, "UserArray::append_2(): bad array index 4" },
            { &m, "left", { makeInt (1) }, "UserArray::left(): unknown array type" },
            { &m, "remove", {}, "UserArray::remove_0(): unknown array type" },
            { &m, "sort", {}, "UserArray::sort_0(): unknown array type" },
            { &v, "resize", { makeInt (-1) }, "UserArray::resize(): bad array size -1" },
        };

        for (const auto& c : cases)
        {
            std::string got;
            const std::string error = scriptError ([&] { got = run (*c.array, c.method, c.args).getTypeInfo().get(); });
            EXPECT_EQ (error.empty() ? got : error, c.result) << c.method;
            interpreter.getStack().depth = 0;
        }

        EXPECT_EQ (scriptError ([] { UserArray::getFunction ("size", 1); }), "UserArray::getFunction(): can't find \"size\" function with 1 arguments");
        EXPECT_STREQ (UserArray::getFunctionArgs (UserArray::getFunction ("lerp", 3)), "[],[]");

        // Keys that cannot be ordered against each other raise instead of ending the process.
        UserArray& mixed = declare (-1);
        mixed.append (makeInt (1), makeInt (0));
        EXPECT_EQ (scriptError ([&] { mixed.append (makeString ("one"), makeInt (0)); }), "Variable::operator<(): bad operands string and int");
        EXPECT_EQ (mixed.size(), 1);

        // A single-argument append on a map gives the key the value 0.
        m.append (makeInt (5));
        EXPECT_EQ (run (m, "get", { makeInt (1) }).getTypeInfo(), Str ("int: 0"));

        // Inserting at the count appends; removing moves the rest down.
        v.append (makeInt (3), makeInt (7));
        v.append (makeInt (0), makeInt (-1));
        EXPECT_EQ (text (v), "int: -1 int: 1 int: 3 int: 5 int: 7");
        v.remove (makeInt (1));
        v.remove();
        EXPECT_EQ (text (v), "int: -1 int: 3 int: 5");

        // Slots past the count keep their values.
        v.clear();
        v.resize (3);
        EXPECT_EQ (text (v), "int: -1 int: 3 int: 5");

        // Merging a vector into itself takes the count once.
        v.merge (v);
        EXPECT_EQ (v.size(), 6);

        UserArray& empty = declare (0);
        EXPECT_EQ (scriptError ([&] { empty.remove(); }), "UserArray::remove_0(): bad array length 0");

        UserArray& undeclared = *new UserArray();
        interpreter.addArray (&undeclared);
        EXPECT_EQ (scriptError ([&] { undeclared.size(); }), "UserArray::size(): unknown array type");
        EXPECT_EQ (scriptError ([&] { undeclared.swap (v); }), "UserArraykvn::swap(): unknown array type");

        interpreter.getStack().push().setInt (-2);
        EXPECT_EQ (scriptError ([&] { undeclared.constructor(); }), "UserArray::constructor(): bad array size -2");
    }

    TEST_F (UserArrayTest, BinarySearches)
    {
        UserArray& v = vectorOf ({ 1, 3, 5, 7 });

        const int cases[][3] = { { 5, 2, 1 }, { 4, 2, 1 }, { 9, -1, 3 }, { 0, 0, -1 }, { 1, 0, -1 }, { 7, 3, 2 } };

        for (const auto& c : cases)
        {
            EXPECT_EQ (v.right (makeInt (c[0])), c[1]) << "right of " << c[0];
            EXPECT_EQ (v.left (makeInt (c[0])), c[2]) << "left of " << c[0];
        }
    }

    TEST_F (UserArrayTest, ArrayArgumentsAndLerp)
    {
        UserArray& a = vectorOf ({ 0, 10 });
        UserArray& b = vectorOf ({ 10, 20 });
        UserArray& r = declare (0);

        EXPECT_EQ (run (a, "compare", { makeInt (idOf (b)) }).getInt(), 0);
        run (r, "copy", { makeInt (idOf (a)) });
        EXPECT_EQ (run (r, "compare", { makeInt (idOf (a)) }).getInt(), 1);

        r.lerp (a, b, makeFloat (0.5f));
        EXPECT_EQ (text (r), "float: 5 float: 15");

        UserArray& ia = declare (0);
        UserArray& ib = declare (0);
        Variable x, y;
        x.setIVec3 (ivec3 (0, 10, -10));
        y.setIVec3 (ivec3 (10, 20, 10));
        ia.append (x);
        ib.append (y);
        r.lerp (ia, ib, makeInt (32768));
        EXPECT_EQ (text (r).substr (0, 16), "ivec3: 5 15 0 fl") << "a 16.16 weight of one half";

        UserArray& shorter = vectorOf ({ 1 });
        EXPECT_EQ (scriptError ([&] { r.lerp (a, shorter, makeFloat (0)); }), "UserArray::lerp(): bad array size 2");
        EXPECT_EQ (scriptError ([&] { r.sort (shorter); }), "UserArray::sort_1(): bad array size 1");

        UserArray& m = declare (-1);
        EXPECT_EQ (scriptError ([&] { r.lerp (m, b, makeFloat (0)); }), "UserArray::getVector(): is not a vector array");
        EXPECT_EQ (scriptError ([&] { m.merge (a); }), "UserArray::getMap(): is not a map array");
        EXPECT_EQ (scriptError ([&] { run (a, "copy", { makeInt (999) }); }), "UserArray::runFunction(): bad array id 999");
        interpreter.getStack().depth = 0;

        UserArray& s = vectorOf ({ 1 });
        s.getVector()[0].setString ("x");
        EXPECT_EQ (scriptError ([&] { r.lerp (s, s, makeFloat (0)); }), "UserArray::lerp(): unknown type of argument (string)");

        // Swapping leaves no position of the other array pointing into this one's tree.
        UserArray& m1 = declare (-1);
        UserArray& m2 = declare (-1);
        m1.append (makeInt (1), makeInt (10));
        m2.append (makeInt (2), makeInt (20));
        Variable loop;
        ASSERT_EQ (m2.forEachInit (loop), 1);
        m1.swap (m2);
        m1.clear();
        EXPECT_EQ (scriptError ([&] { m2.forEachStep (loop); }), "UserArray::forEachStep(): bad map iterator");
    }

    TEST_F (UserArrayTest, IterationWritesBack)
    {
        UserArray& v = vectorOf ({ 1, 2, 3 });
        Variable x;

        for (int more = v.forEachInit (x); more; more = v.forEachStep (x))
            x.mul (makeInt (2));

        EXPECT_EQ (text (v), "int: 2 int: 4 int: 6");

        // The machine's inline step writes back changed values and kinds, and leaves equal ones.
        {
            UserArray& u = vectorOf ({ 5, 6, 7, 8 });
            const Variable replacements[] = { makeInt (5), makeFloat (6.0f), makeVec3 (1, 2, 3), makeInt (-8) };
            int i = 0;

            for (int more = u.forEachInit (x); more; ++i)
            {
                x = replacements[i];
                more = u.forEachVectorStep (x);
            }

            EXPECT_EQ (i, 4);
            EXPECT_EQ (text (u), "int: 5 float: 6 vec3: 1 2 3 int: -8");
        }

        UserArray& m = declare (-1);
        m.append (makeInt (1), makeInt (10));
        m.append (makeInt (2), makeInt (20));

        for (int more = m.forEachInit (x); more; more = m.forEachStep (x))
            x.mul (makeInt (2));

        EXPECT_EQ (text (m), "int: 20 int: 40");

        std::string keys;

        for (int more = m.forEachKeyInit (x); more; more = m.forEachKeyStep (x))
            keys += x.getTypeInfo().get() + std::string (";");

        EXPECT_EQ (keys, "int: 1;int: 2;");

        ASSERT_EQ (v.forEachInit (x), 1);
        v.clear();
        EXPECT_EQ (scriptError ([&] { v.forEachStep (x); }), "UserArray::forEachStep(): bad vector iterator");

        ASSERT_EQ (m.forEachKeyInit (x), 1);
        m.clear();
        EXPECT_EQ (scriptError ([&] { m.forEachKeyStep (x); }), "UserArray::forEachKeyStep(): bad map iterator");
    }

    TEST_F (UserArrayTest, MachineElementAccess)
    {
        UserArray& v = declare (0);
        Variable p = makeVec3 (1, 2, 3);
        v.append (p);
        auto& stack = interpreter.getStack();

        stack.push().setInt (0);
        stack.push().setInt (1);
        v.pushElement();
        EXPECT_EQ (stack.depth, 1);
        EXPECT_STREQ (stack.pop().getTypeInfo().get(), "float: 2");

        stack.push().setFloat (9);
        stack.push().setInt (0);
        stack.push().setInt (2);
        v.popElement();
        EXPECT_EQ (stack.depth, 0);
        EXPECT_EQ (text (v), "vec3: 1 2 9");

        stack.push().setInt (0);
        v.pushSwizzle (interpreter.get_swizzle ("zx"[0] == 'z' ? "zyx" : "x"));
        EXPECT_STREQ (stack.pop().getTypeInfo().get(), "vec3: 9 2 1");

        stack.push().setInt (5);
        EXPECT_EQ (scriptError ([&] { v.push(); }), "UserArray::push(): bad array index 5");
        stack.depth = 0;

        UserArray& m = declare (-1);
        stack.push().setString ("value");
        stack.push().setString ("key");
        m.pop();
        EXPECT_EQ (stack.depth, 0);
        m.push (makeString ("key"));
        EXPECT_STREQ (stack.pop().getTypeInfo().get(), "string: \"value\"");
        EXPECT_EQ (scriptError ([&] { m.push (makeString ("other")); }), "UserArray::push(): uninitialized key");
    }

    TEST_F (UserArrayTest, StateRoundTripAndBadRecords)
    {
        UserArray& v = vectorOf ({ 4, 5 });
        Buffer b;
        v.saveState (b);
        const std::string bytes = bytesOf (b);
        EXPECT_EQ (bytes.substr (bytes.size() - 4), std::string ("\0\0\0\0", 4)) << "a vector's map ordinal is 0";

        UserArray& m = declare (-1);
        m.append (makeInt (1), makeString ("a"));
        m.append (makeInt (2), makeString ("b"));
        Buffer mb;
        m.saveState (mb);
        EXPECT_EQ (bytesOf (mb).substr ((size_t) mb.getSize() - 4), std::string ("\2\0\0\0", 4)) << "no iteration: the entry count";

        UserArray& back = declare (0);
        b.seekSet (0);
        back.restoreState (b);
        EXPECT_EQ (back.compare (v), 1);

        UserArray& backMap = declare (-1);
        mb.seekSet (0);
        backMap.restoreState (mb);
        EXPECT_EQ (backMap.compare (m), 1);

        const std::pair<std::string, const char*> bad[] = {
            { std::string ("\3\0\0\0\0\0", 6), "UserArray::restoreState(): bad array type 3 0" },
            { std::string ("\1\0\xff\xff\xff\xff\xff\xff\xff\x7f", 10), "UserArray::restoreState(): bad array size 2147483647" },
            { std::string ("\1\0\xff\xff\xff\xff\x05\0\0\0\0\1\0\0\0", 15), "Variable::restoreState(): can't read variable" },
            { std::string ("\1\0", 2), "UserArray::restoreState(): can't read state" },
        };

        for (const auto& [data, message] : bad)
        {
            Buffer in;
            in.write (data.data(), 1, data.size());
            in.seekSet (0);
            UserArray& target = declare (0);
            EXPECT_EQ (scriptError ([&] { target.restoreState (in); }), message);
        }
    }

    //==============================================================================
    TEST_F (UserArrayTest, SortMatchesStdSortOnHardOrdersWithABoundedStack)
    {
        constexpr int n = 100000;
        std::mt19937 random (7);
        int bound = 1;

        while ((1 << bound) < n)
            ++bound;

        struct Order
        {
            const char* name;
            std::function<double (int)> value;
        };

        std::vector<double> noise (n);

        for (auto& x : noise)
            x = std::uniform_real_distribution<double> (-1e6, 1e6) (random);

        const Order orders[] = {
            { "random", [&] (int i) { return noise[(size_t) i]; } },
            { "sorted", [] (int i) { return (double) i; } },
            { "reversed", [] (int i) { return (double) (n - i); } },
            { "organ pipe", [] (int i) { return (double) (i < n / 2 ? i : n - i); } },
            { "all equal", [] (int) { return 1.0; } },
            { "two reversed halves", [] (int i) { return (double) (i < n / 2 ? n / 2 - i : n - i + n / 2); } },
        };

        for (const auto& order : orders)
        {
            UserArray& keys = declare (n);
            UserArray& payload = declare (n);
            std::vector<std::pair<double, int>> expected;

            for (int i = 0; i < n; ++i)
            {
                keys.getVector()[i].setDouble (order.value (i));
                payload.getVector()[i].setInt (i);
                expected.emplace_back (order.value (i), i);
            }

            const int depth = keys.sort (payload);
            EXPECT_LE (depth, bound + 1) << order.name;

            std::sort (expected.begin(), expected.end(), [] (auto& a, auto& b) { return a.first < b.first; });

            for (int i = 0; i < n; ++i)
            {
                ASSERT_EQ (keys.getVector()[i].getDouble(), expected[(size_t) i].first) << order.name << " at " << i;

                // The pair follows its key: the payload's original position holds the same key.
                const int from = payload.getVector()[i].getInt();
                ASSERT_EQ (order.value (from), keys.getVector()[i].getDouble()) << order.name << " at " << i;
            }

            keys.clear();
            payload.clear();
        }
    }
}
