#include "ScriptTestSupport.h"

#include "engine/script/ScriptError.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <limits>

namespace kvn::variable_test
{
    using namespace kvn::test;

    using VariableTest = ScriptTest;

    TEST_F (VariableTest, VectorsOfValuesGrowByBytesKeepingStorageAndReferences)
    {
        // Vectors of values get zero-filled storage: the default value must be zero bytes.
        static_assert (VectorRelocates<Variable>::value);
        Variable zero;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*> (&zero);
        EXPECT_TRUE (std::all_of (bytes, bytes + sizeof (Variable), [] (unsigned char b) { return b == 0; }));

        Vector<Variable> v;

        for (int i = 0; i < 300; ++i)
        {
            Variable x;

            if (i % 3 == 0)
                x.setString (("s" + std::to_string (i)).c_str());
            else if (i % 3 == 1)
                x.setDMat4 (dmat4 ((double) i));
            else
                x.setInt (i);

            v.append (std::move (x));
        }

        for (int i = 0; i < 300; ++i)
        {
            if (i % 3 == 0)
                EXPECT_STREQ (v[i].getString(), ("s" + std::to_string (i)).c_str());
            else if (i % 3 == 1)
                EXPECT_EQ (v[i].getDMat4().m[11], (double) i);
            else
                EXPECT_EQ (v[i].getInt(), i);
        }
    }

    TEST_F (VariableTest, BlockAndTextAreMadeOnceAndReused)
    {
        Variable v;
        EXPECT_FALSE (v.hasBlock());
        EXPECT_FALSE (v.hasText());

        v.setDVec3 (dvec3 (1, 2, 3));
        const double* block = &v.getDVec3().x;
        v.setString ("hello");
        v.setDMat4 (dmat4_identity);

        EXPECT_EQ (&v.getDMat4().m[0], block) << "the dmat4 lands in the block the dvec3 used";
        EXPECT_STREQ (Variable (v).getTypeInfo().get(), "dmat4: (1 0 0 0) (0 1 0 0) (0 0 1 0) (0 0 0 1)");

        // A copy owns its own storage.
        Variable s = makeString ("abc");
        Variable copy (s);
        copy.setElement (makeInt (0), makeInt ('x'));
        EXPECT_STREQ (s.getString(), "abc");
        EXPECT_STREQ (copy.getString(), "xbc");
        EXPECT_NE (s.getString(), copy.getString());
    }

    TEST_F (VariableTest, DefaultsOfEveryTag)
    {
        Variable v;
        v.setType (Variable::QUAT);
        EXPECT_FLOAT_EQ (v.getQuat().w, 0.99996191f);
        EXPECT_EQ (v.getQuat().x, 0.0f);

        v.setType (Variable::MAT4);
        EXPECT_EQ (std::memcmp (v.getMat4().m, mat4_identity.m, sizeof (mat4_identity.m)), 0);

        v.setType (Variable::EXTERN_CLASS);
        EXPECT_EQ (v.getClassLane(), -1);
        EXPECT_EQ (v.getObjectLane(), -1);
        EXPECT_EQ (v.getInstanceLane(), -1);

        v.setType (Variable::STRING);
        EXPECT_STREQ (v.getString(), "");
    }

    TEST_F (VariableTest, SafeConversions)
    {
        struct Case
        {
            Variable value;
            const char* op;
            double expected;
            const char* error;
        };

        Variable big = makeDouble (1e300), nan = makeDouble (std::numeric_limits<double>::quiet_NaN());

        const Case cases[] = {
            { makeString ("abc"), "int", 3, nullptr },
            { makeString (""), "int", 0, nullptr },
            { makeFloat (2.9f), "int", 2, nullptr },
            { makeFloat (-2.9f), "int", -2, nullptr },
            { makeLong (4294967297LL), "int", 1, nullptr },
            { makeString ("abcd"), "long", 4, nullptr },
            { makeInt (-5), "long", -5, nullptr },
            { makeLong (7), "float", 7, nullptr },
            { makeString ("x"), "float", 0, "Variable::getFloatSafe(): can't convert string to float" },
            { makeString ("x"), "double", 0, "Variable::getDoubleSafe(): can't convert string to double" },
            { makeVec3 (1, 2, 3), "int", 0, "Variable::getIntSafe(): can't convert vec3 to int" },
            { makeVec3 (1, 2, 3), "long", 0, "Variable::getLongSafe(): can't convert vec3 to long" },
            // Out of range and NaN give a bounded integer, never undefined behaviour.
            { big, "int", 2147483647, nullptr },
            { nan, "int", 0, nullptr },
            { nan, "long", 0, nullptr },
        };

        for (const auto& c : cases)
        {
            double got = 0;
            const std::string error = scriptError ([&]
            {
                if (std::strcmp (c.op, "int") == 0) got = c.value.getIntSafe();
                else if (std::strcmp (c.op, "long") == 0) got = (double) c.value.getLongSafe();
                else if (std::strcmp (c.op, "float") == 0) got = c.value.getFloatSafe();
                else got = c.value.getDoubleSafe();
            });

            if (c.error != nullptr)
                EXPECT_EQ (error, c.error);
            else
                EXPECT_EQ (got, c.expected) << c.value.getTypeInfo().get() << " as " << c.op;
        }

        EXPECT_EQ (makeInt (0).getStringSafe(), nullptr);
        EXPECT_EQ (scriptError ([] { makeInt (1).getStringSafe(); }), "Variable::getStringSafe(): can't convert int to string");
        EXPECT_EQ (scriptError ([] { makeInt (1).getFloatArray(); }), "Variable::getFloatArray(): can't convert int to const float*");

        // dvec3 to vec3 narrows into the payload; the value stays a dvec3.
        Variable d;
        d.setDVec3 (dvec3 (1.5, 2.5, 3.5));
        EXPECT_EQ (d.getVec3Safe().y, 2.5f);
        EXPECT_EQ (d.getType(), Variable::DVEC3);
        EXPECT_EQ (d.getDVec3().z, 3.5);

        Variable m;
        m.setDMat4 (dmat4_identity);
        EXPECT_EQ (scriptError ([&] { m.getMat4Safe(); }), "Variable::getMat4Safe(): can't convert dmat4 to mat4");
        EXPECT_EQ (scriptError ([&] { m.getQuatSafe(); }), "Variable::getQuatSafe(): can't convert dmat4 to quat");
    }

    TEST_F (VariableTest, ElementAccess)
    {
        Variable s;
        s.setString ("\xE9" "ab");
        Variable r;
        s.getElement (r, makeInt (0));
        EXPECT_EQ (r.getType(), Variable::INT);
        EXPECT_EQ (r.getInt(), -23);

        EXPECT_EQ (scriptError ([&] { s.getElement (r, makeInt (3)); }), "Variable::getElement(): can't get int element from string variable");
        EXPECT_EQ (scriptError ([&] { s.getElement (r, makeFloat (0)); }), "Variable::getElement(): can't get float element from string variable");
        EXPECT_EQ (scriptError ([&] { s.getElement (r, makeInt (-1)); }), "Variable::getElement(): can't get int element from string variable");

        Variable m;
        m.setDMat4 (dmat4 (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
        m.getElement (r, makeInt (15));
        EXPECT_EQ (r.getDouble(), 1.0);
        m.getElement (r, makeInt (3));
        EXPECT_EQ (r.getDouble(), 0.0);
        m.getElement (r, makeInt (13));
        EXPECT_EQ (r.getDouble(), 11.0);

        m.setElement (makeInt (15), makeDouble (7));
        m.setElement (makeInt (3), makeDouble (7));
        m.setElement (makeInt (4), makeInt (40));
        EXPECT_EQ (m.getDMat4().m[3], 40.0);
        EXPECT_STREQ (m.getTypeInfo().get(), "dmat4: (1 2 3 0) (40 5 6 0) (7 8 9 0) (10 11 12 1)");

        // Index and result may be one value.
        Variable v = makeVec3 (4, 5, 6);
        Variable i = makeInt (2);
        v.getElement (i, i);
        EXPECT_EQ (i.getType(), Variable::FLOAT);
        EXPECT_EQ (i.getFloat(), 6.0f);

        Variable iv;
        iv.setIVec4 (ivec4 (1, 2, 3, 4));
        iv.setElement (makeInt (3), makeFloat (9.7f));
        EXPECT_EQ (iv.getIVec4().w, 9);

        EXPECT_EQ (scriptError ([&] { v.setElement (makeInt (3), makeInt (1)); }), "Variable::setElement(): can't set int element for vec3 variable");
        EXPECT_EQ (scriptError ([&] { makeInt (4).getElement (r, makeInt (0)); }), "Variable::getElement(): can't get int element from int variable");
    }

    TEST_F (VariableTest, SwizzleCodesAndAccess)
    {
        struct Case
        {
            const char* text;
            int count;
            int components[4];
        };

        const Case codes[] = {
            { "xyzw", 4, { 0, 1, 2, 3 } }, { "x", 1, { 0 } }, { "rgba", 4, { 0, 1, 2, 3 } }, { "_x_y_z_w", 4, { 0, 1, 2, 3 } },
            { "xy01", 4, { 0, 1, 16, 32 } }, { "m00", 1, { 0 } }, { "m10", 1, { 1 } }, { "m01", 1, { 4 } }, { "m33", 1, { 15 } },
            { "col0", 4, { 0, 1, 2, 3 } }, { "col03", 3, { 0, 1, 2 } }, { "row1", 4, { 1, 5, 9, 13 } }, { "row13", 3, { 1, 5, 9 } },
        };

        for (const auto& c : codes)
        {
            int expected = c.count;

            for (int i = 0; i < c.count; ++i)
                expected |= c.components[i] << (6 + 6 * i);

            EXPECT_EQ (interpreter.get_swizzle (c.text), expected) << c.text;
        }

        for (const char* bad : { "xcol0", "xyzwx", "m40", "col4", "q", "" })
            EXPECT_EQ (scriptError ([&] { interpreter.get_swizzle (bad); }),
                       std::string ("Interpreter::get_swizzle(): unknown component \"") + bad + "\"\n") << bad;

        Variable r;
        makeInt (5).getSwizzle (r, interpreter.get_swizzle ("1"));
        EXPECT_EQ (r.getType(), Variable::FLOAT);
        EXPECT_EQ (r.getFloat(), 1.0f);

        Variable v = makeVec3 (1, 2, 3);
        EXPECT_EQ (scriptError ([&] { v.getSwizzle (r, interpreter.get_swizzle ("xyz1")); }),
                   "Variable::getSwizzle(): bad components 0 1 2 -1 for vec3 variable");
        EXPECT_EQ (scriptError ([&] { v.getSwizzle (r, interpreter.get_swizzle ("xy")); }),
                   "Variable::getSwizzle(): can't get 2 components from vec3 variable");
        EXPECT_EQ (scriptError ([&] { v.getSwizzle (r, interpreter.get_swizzle ("w")); }),
                   "Variable::getSwizzle(): bad component 3 for vec3 variable");

        v.getSwizzle (r, interpreter.get_swizzle ("zyx"));
        EXPECT_STREQ (r.getTypeInfo().get(), "vec3: 3 2 1");

        Variable m;
        m.setMat4 (mat4 (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
        m.getSwizzle (r, interpreter.get_swizzle ("row1"));
        EXPECT_STREQ (r.getTypeInfo().get(), "vec4: 2 6 10 14");

        Variable d;
        d.setDMat4 (dmat4 (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
        d.getSwizzle (r, interpreter.get_swizzle ("col3"));
        EXPECT_STREQ (r.getTypeInfo().get(), "dvec4: 10 11 12 1");

        // Writes go in order, so a repeated component keeps the last one.
        v.setSwizzle (interpreter.get_swizzle ("xxy"), makeVec3 (1, 2, 3));
        EXPECT_STREQ (v.getTypeInfo().get(), "vec3: 2 3 3");

        Variable dv;
        dv.setDVec4 (dvec4 (0, 0, 0, 0));
        dv.setSwizzle (interpreter.get_swizzle ("wzyx"), makeVec4 (1, 2, 3, 4));
        EXPECT_STREQ (dv.getTypeInfo().get(), "dvec4: 4 3 2 1");

        EXPECT_EQ (scriptError ([&] { v.setSwizzle (interpreter.get_swizzle ("x1z"), makeVec3 (1, 2, 3)); }),
                   "Variable::setSwizzle(): bad components 0 32 2 for vec3 variable");
        EXPECT_EQ (scriptError ([&] { v.setSwizzle (interpreter.get_swizzle ("xyzw"), makeVec4 (1, 2, 3, 4)); }),
                   "Variable::setSwizzle(): bad components 0 1 2 3 for vec3 variable");
    }

    TEST_F (VariableTest, Descriptions)
    {
        Variable iv3, iv4, q, dv3, l;
        iv3.setIVec3 (ivec3 (1, -2, 3));
        iv4.setIVec4 (ivec4 (1, 2, 3, 4));
        q.setQuat (quat (vec4 (0, 0, 0, 1)));
        dv3.setDVec3 (dvec3 (0.5, 1, 2));
        l.setLong (-9000000000LL);

        const std::pair<Variable, const char*> cases[] = {
            { makeInt (-7), "int: -7" },
            { l, "long: -9000000000" },
            { makeFloat (1.5f), "float: 1.5" },
            { makeDouble (0.25), "double: 0.25" },
            { makeVec3 (1, 2, 3), "vec3: 1 2 3" },
            { makeVec4 (1, 2, 3, 4), "vec4: 1 2 3 4" },
            { dv3, "dvec3: 0.5 1 2" },
            { iv3, "ivec3: 1 -2 3" },
            { iv4, "ivec4: 1 2 3 4" },
            { q, "quat: 0 0 0 1" },
            { makeString ("a\"b"), "string: \"a\\\"b\"" },
            { makeString ("\a\b\t\n\v\f\r\\"), "string: \"\\a\\b\\t\\n\\v\\f\\r\\\\\"" },
        };

        for (const auto& [value, text] : cases)
            EXPECT_STREQ (value.getTypeInfo().get(), text);

        Variable m;
        m.setMat4 (mat4_identity);
        EXPECT_STREQ (m.getTypeInfo().get(), "mat4: (1 0 0 0) (0 1 0 0) (0 0 1 0) (0 0 0 1)");
    }

    TEST_F (VariableTest, StateForm)
    {
        Variable iv3, dv4, dm, u;
        iv3.setIVec3 (ivec3 (1, 2, 3));
        dv4.setDVec4 (dvec4 (1, 2, 3, 4));
        dm.setDMat4 (dmat4_identity);
        u.setUserClass (0x10002, 5, 9);

        struct Case
        {
            Variable value;
            std::string bytes;
        };

        auto le = [] (std::initializer_list<std::uint8_t> b) { return std::string (b.begin(), b.end()); };
        auto raw = [] (const void* p, size_t n) { return std::string (static_cast<const char*> (p), n); };
        const double d4[] = { 1, 2, 3, 4 };

        const Case cases[] = {
            { makeString ("ab"), le ({ 0x0D, 0x03, 0, 0, 0, 0x61, 0x62, 0 }) },
            { makeInt (-2), le ({ 0, 0xFE, 0xFF, 0xFF, 0xFF }) },
            { makeLong (1), le ({ 1, 1, 0, 0, 0, 0, 0, 0, 0 }) },
            { iv3, le ({ 8, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0 }) },
            { dv4, le ({ 7 }) + raw (d4, 32) },
            { u, le ({ 14, 2, 0, 1, 0, 5, 0, 0, 0, 9, 0, 0, 0 }) },
        };

        for (const auto& c : cases)
        {
            Buffer b;
            c.value.saveState (b);
            EXPECT_EQ (bytesOf (b), c.bytes) << c.value.getTypeInfo().get();

            b.seekSet (0);
            Variable back;
            back.restoreState (b);
            EXPECT_STREQ (back.getTypeInfo().get(), c.value.getTypeInfo().get());
        }

        Buffer dmBuffer;
        dm.saveState (dmBuffer);
        EXPECT_EQ (dmBuffer.getSize(), 1 + 96);

        // A bad tag, a short value and a bad string record are refused.
        const std::pair<std::string, const char*> bad[] = {
            { le ({ 16 }), "Variable::restoreState(): unknown type of variable 16" },
            { le ({ 3, 0, 0 }), "Variable::restoreState(): can't read variable" },
            { le ({}), "Variable::restoreState(): can't read variable" },
            { le ({ 13, 0, 0, 0, 0 }), "Stream::readString(): can't read string\n" },
            { le ({ 13, 2, 0, 0, 0, 'a', 'b' }), "Stream::readString(): can't read string\n" },
            { le ({ 15, 1, 0, 0 }), "Variable::restoreState(): can't read variable" },
        };

        for (const auto& [bytes, message] : bad)
        {
            Buffer b;
            b.write (bytes.data(), 1, bytes.size());
            b.seekSet (0);
            Variable v;
            EXPECT_EQ (scriptError ([&] { v.restoreState (b); }), message);
        }

        // A cut-short reference reads as a null one rather than naming object 0.
        Buffer b;
        b.write ("\x0f\x01\x00\x00", 1, 4);
        b.seekSet (0);
        Variable v;
        scriptError ([&] { v.restoreState (b); });
        EXPECT_EQ (v.getObjectLane(), -1);
    }
}
