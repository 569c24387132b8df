#include "ScriptTestSupport.h"

#include "engine/core/LogCapture.h"
#include "engine/core/math/RunProgram.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace kvn::operators_test
{
    using namespace kvn::test;

    using VariableOperators = ScriptTest;

    /** One sample value of every tag; the int is `intValue`. */
    std::vector<Variable> samples (int intValue)
    {
        std::vector<Variable> v (16);
        v[0].setInt (intValue);
        v[1].setLong (3);
        v[2].setFloat (1.5f);
        v[3].setDouble (2.5);
        v[4].setVec3 (vec3 (1, 2, 3));
        v[5].setVec4 (vec4 (1, 2, 3, 4));
        v[6].setDVec3 (dvec3 (1, 2, 3));
        v[7].setDVec4 (dvec4 (1, 2, 3, 4));
        v[8].setIVec3 (ivec3 (1, 2, 3));
        v[9].setIVec4 (ivec4 (1, 2, 3, 4));
        v[10].setMat4 (mat4_identity);
        v[11].setDMat4 (dmat4_identity);
        v[12].setQuat (quat (vec4 (0, 0, 0, 1)));
        v[13].setString ("s");
        v[14].setUserClass (-1, -1, -1);
        v[15].setExternClass (-1, -1, -1);
        return v;
    }

    int tagOf (char c)      { return c >= 'a' ? c - 'a' + 10 : c - '0'; }

    TEST_F (VariableOperators, EveryPairGivesItsTagOrItsMessage)
    {
        test::LogCapture log;

        // Per left tag, one character per right tag: the result's tag in hex, '.' for a refused
        // pair, 'u' where a user-class left operand asks its class for the operator.
        struct Table
        {
            const char* name;
            void (Variable::*op) (const Variable&);
            const char* rows[16];
        };

        const char* const userRow = "uuuuuuuuuuuuuuuu";
        const char* const none = "................";

        const Table tables[] = {
            { "add", &Variable::add, { "0123............", "1123............", "2223............", "3333............",
                                       "....4.6.........", ".....5.7........", "....6.6.........", ".....7.7........",
                                       "........8.......", ".........9......", "..........a.....", "...........b....",
                                       "............c...", "dddddddddddddd..", userRow, none } },
            { "sub", &Variable::sub, { "0123............", "1123............", "2223............", "3333............",
                                       "....4.6.........", ".....5.7........", "....6.6.........", ".....7.7........",
                                       "........8.......", ".........9......", "..........a.....", "...........b....",
                                       "............c...", none, userRow, none } },
            { "mul", &Variable::mul, { "0123............", "1123............", "2223............", "3333............",
                                       "44464.6...464...", "5557.5.7..57....", "66666.6...666...", "7777.7.7..77....",
                                       "8.......8.......", "9........9......", "aaaa4567..aba...", "bbbb6767..bbb...",
                                       "cccc4567..abc...", none, userRow, none } },
            { "div", &Variable::div, { "0123............", "1123............", "2223............", "3333............",
                                       "44464.6.........", "5557.5.7........", "66666.6.........", "7777.7.7........",
                                       "8.......8.......", "9........9......", "aaaa............", "bbbb............",
                                       "cccc............", none, userRow, none } },
            { "mod", &Variable::mod, { "00..............", "11..............", "2223............", "3333............",
                                       none, none, none, none, none, none, none, none, none, none, userRow, none } },
            { "shl", &Variable::shl, { "01..............", "11..............", none, none, none, none, none, none,
                                       "8...............", "9...............", none, none, none, none, none, none } },
            { "shr", &Variable::shr, { "01..............", "11..............", none, none, none, none, none, none,
                                       "8...............", "9...............", none, none, none, none, none, none } },
            { "band", &Variable::band, { "01..............", "11..............", none, none, none, none, none, none,
                                         none, none, none, none, none, none, none, none } },
            { "bor", &Variable::bor, { "01..............", "11..............", none, none, none, none, none, none,
                                       none, none, none, none, none, none, none, none } },
            { "bxor", &Variable::bxor, { "01..............", "11..............", none, none, none, none, none, none,
                                         none, none, none, none, none, none, none, none } },
        };

        const auto right = samples (2);

        for (const auto& t : tables)
        {
            for (int l = 0; l < 16; ++l)
            {
                for (int r = 0; r < 16; ++r)
                {
                    Variable left = samples (2)[(size_t) l];
                    const char want = t.rows[l][r];
                    const std::string error = scriptError ([&] { (left.*t.op) (right[(size_t) r]); });
                    const std::string pair = std::string (t.name) + " " + Variable::getTypeName (l) + " " + Variable::getTypeName (r);

                    if (want == '.')
                    {
                        EXPECT_EQ (error, "Variable::" + std::string (t.name) + "(): bad operands " + Variable::getTypeName (l)
                                              + " and " + Variable::getTypeName (r)) << pair;
                        EXPECT_EQ (left.getType(), l) << pair << ": a refused pair leaves the left operand";
                    }
                    else if (want == 'u')
                    {
                        EXPECT_EQ (error.rfind ("Interpreter::user_class_operator(): can't find operator \"operator", 0), 0u) << pair << ": " << error;
                    }
                    else
                    {
                        EXPECT_EQ (error, "") << pair;
                        EXPECT_EQ (left.getType(), tagOf (want)) << pair;
                    }
                }
            }
        }

        // Comparisons: 'y' accepted. The int sample is 0 here, which meets strings and references.
        const char* const equality[16] = {
            "yyyy.........yyy", "yyyy............", "yyyy............", "yyyy............",
            "....y.y.........", ".....y.y........", "....y.y.........", ".....y.y........",
            "........y.......", ".........y......", "..........y.....", "...........y....",
            "............y...", "y............y..", "y.............y.", "y..............y" };

        const char* const ordering[16] = {
            "yyyy............", "yyyy............", "yyyy............", "yyyy............",
            none, none, none, none, none, none, none, none, none,
            ".............y..", "..............y.", "...............y" };

        const auto zero = samples (0);

        for (int l = 0; l < 16; ++l)
            for (int r = 0; r < 16; ++r)
            {
                const std::string names = std::string (Variable::getTypeName (l)) + " and " + Variable::getTypeName (r);
                const std::string eq = scriptError ([&] { (void) (zero[(size_t) l] == zero[(size_t) r]); });
                const std::string ne = scriptError ([&] { (void) (zero[(size_t) l] != zero[(size_t) r]); });
                const std::string lt = scriptError ([&] { (void) (zero[(size_t) l] < zero[(size_t) r]); });
                const std::string ge = scriptError ([&] { (void) (zero[(size_t) l] >= zero[(size_t) r]); });

                EXPECT_EQ (eq, equality[l][r] == 'y' ? "" : "Variable::operator==(): bad operands " + names);
                EXPECT_EQ (ne, equality[l][r] == 'y' ? "" : "Variable::operator!=(): bad operands " + names);
                EXPECT_EQ (lt, ordering[l][r] == 'y' ? "" : "Variable::operator<(): bad operands " + names);
                EXPECT_EQ (ge, ordering[l][r] == 'y' ? "" : "Variable::operator>=(): bad operands " + names);
            }

        EXPECT_EQ (scriptError ([&] { (void) (samples (1)[0] == zero[13]); }), "Variable::operator==(): bad operands int and string");
    }

    TEST_F (VariableOperators, WorkedExamples)
    {
        auto eval = [] (Variable a, void (Variable::*op) (const Variable&), const Variable& b) { (a.*op) (b); return std::string (a.getTypeInfo().get()); };

        struct Case
        {
            Variable a;
            void (Variable::*op) (const Variable&);
            Variable b;
            const char* result;
        };

        Variable t;
        t.setMat4 (mat4 (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1));
        Variable q90;
        q90.setQuat (quat (vec4 (0, 0, 0.70710678f, 0.70710678f)));

        const Case cases[] = {
            { makeInt (7), &Variable::div, makeInt (2), "int: 3" },
            { makeInt (-7), &Variable::div, makeInt (2), "int: -3" },
            { makeInt (7), &Variable::mod, makeInt (-2), "int: 1" },
            { makeInt (-7), &Variable::mod, makeInt (2), "int: -1" },
            { makeInt (7), &Variable::div, makeDouble (2), "double: 3.5" },
            { makeFloat (7), &Variable::div, makeInt (0), "float: inf" },
            { makeInt (2147483647), &Variable::add, makeLong (1), "long: 2147483648" },
            { makeInt (2147483647), &Variable::add, makeInt (1), "int: -2147483648" },
            { makeInt (1), &Variable::shl, makeInt (40), "int: 256" },
            { makeInt (1), &Variable::shl, makeLong (40), "long: 256" },
            { makeInt (1), &Variable::shr, makeLong (40), "long: 0" },
            { makeInt (-1), &Variable::shr, makeLong (40), "long: -1" },
            { makeInt (5), &Variable::mod, makeLong (3), "int: 2" },
            { makeFloat (5.5f), &Variable::mod, makeInt (2), "float: 1.5" },
            { makeVec3 (1, 2, 3), &Variable::mul, makeInt (2), "vec3: 2 4 6" },
            { makeVec3 (1, 2, 3), &Variable::mul, makeDouble (2), "dvec3: 2 4 6" },
            { t, &Variable::mul, makeVec3 (1, 2, 3), "vec3: 11 22 33" },
            { makeVec3 (1, 2, 3), &Variable::mul, t, "vec3: 1 2 3" },
            { makeString ("ab"), &Variable::add, makeInt (1), "string: \"ab1\"" },
            { makeString ("v="), &Variable::add, makeVec3 (1, 2, 3), "string: \"v=1 2 3\"" },
            { makeString ("a"), &Variable::add, makeString ("bc"), "string: \"abc\"" },
            // The most negative values by -1 wrap instead of trapping.
            { makeInt (std::numeric_limits<int>::min()), &Variable::div, makeInt (-1), "int: -2147483648" },
            { makeInt (std::numeric_limits<int>::min()), &Variable::mod, makeInt (-1), "int: 0" },
            { makeLong (std::numeric_limits<long long>::min()), &Variable::div, makeLong (-1), "long: -9223372036854775808" },
            { makeLong (std::numeric_limits<long long>::min()), &Variable::mod, makeInt (-1), "long: 0" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (eval (c.a, c.op, c.b), c.result) << c.a.getTypeInfo().get() << " with " << c.b.getTypeInfo().get();

        // A unit quaternion turns one way on the left and the other on the right.
        Variable turned = q90;
        turned.mul (makeVec3 (1, 0, 0));
        EXPECT_TRUE (turned == makeVec3 (0, 1, 0)) << turned.getTypeInfo().get();
        turned = makeVec3 (1, 0, 0);
        turned.mul (q90);
        EXPECT_TRUE (turned == makeVec3 (0, -1, 0)) << turned.getTypeInfo().get();

        Variable q = makeString ("x");
        q.add (q);
        EXPECT_STREQ (q.getString(), "xx");

        Variable dm;
        dm.setDMat4 (dmat4 (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
        Variable s = makeString ("");
        s.add (dm);
        EXPECT_STREQ (s.getString(), "1 2 3 0 4 5 6 0 7 8 9 0 10 11 12 1");

        // Zero divisors of integers raise; the left operand stays.
        struct Zero
        {
            Variable a;
            void (Variable::*op) (const Variable&);
            Variable b;
            const char* message;
        };

        Variable iv, izero;
        iv.setIVec3 (ivec3 (1, 2, 3));
        izero.setIVec3 (ivec3 (1, 0, 1));

        const Zero zeros[] = {
            { makeInt (7), &Variable::div, makeInt (0), "Variable::div(): division by zero" },
            { makeLong (7), &Variable::div, makeInt (0), "Variable::div(): division by zero" },
            { makeInt (7), &Variable::div, makeLong (0), "Variable::div(): division by zero" },
            { iv, &Variable::div, makeInt (0), "Variable::div(): division by zero" },
            { iv, &Variable::div, izero, "Variable::div(): division by zero" },
            { makeInt (7), &Variable::mod, makeInt (0), "Variable::mod(): division by zero" },
            { makeInt (7), &Variable::mod, makeLong (0), "Variable::mod(): division by zero" },
            { makeLong (7), &Variable::mod, makeLong (0), "Variable::mod(): division by zero" },
        };

        for (const auto& z : zeros)
        {
            Variable a = z.a;
            EXPECT_EQ (scriptError ([&] { (a.*z.op) (z.b); }), z.message);
            EXPECT_STREQ (a.getTypeInfo().get(), z.a.getTypeInfo().get());
        }

        // Tolerances: EPSF is 1e-6 as a float, EPSD the same float widened.
        EXPECT_EQ (Variable::EPSD, 9.999999974752427e-07);
        EXPECT_TRUE (makeFloat (1.0f) == makeFloat (1.0000005f));
        EXPECT_FALSE (makeFloat (1.0f) == makeFloat (1.000002f));
        EXPECT_TRUE (makeDouble (1.0) == makeDouble (1.0000009));
        EXPECT_FALSE (makeDouble (1.0) == makeDouble (1.000001));
        EXPECT_TRUE (makeInt (0) == makeString (""));
        EXPECT_FALSE (makeInt (0) == makeString ("x"));

        Variable dv4;
        dv4.setDVec4 (dvec4 (1, 2, 3, 4));
        EXPECT_TRUE (dv4 == makeVec4 (1, 2, 3, 4));
        EXPECT_TRUE (makeString ("abc") < makeString ("abd"));
        EXPECT_TRUE (makeString ("ab") < makeString ("abc"));
        EXPECT_TRUE (makeString ("Z") < makeString ("a"));
        EXPECT_FALSE (makeString ("\xE9") < makeString ("a")) << "bytes compare unsigned";

        Variable n = makeDouble (0.0);
        n.neg();
        EXPECT_TRUE (std::signbit (n.getDouble()));
        EXPECT_TRUE (n == makeDouble (0.0));

        Variable mn = makeInt (std::numeric_limits<int>::min());
        mn.neg();
        EXPECT_EQ (mn.getInt(), std::numeric_limits<int>::min());

        EXPECT_EQ (scriptError ([] { makeString ("s").neg(); }), "Variable::neg(): bad operand string");
        EXPECT_EQ (scriptError ([] { makeFloat (1).inv(); }), "Variable::inv(): bad operand float");
        EXPECT_EQ (scriptError ([] { makeFloat (1).one(); }), "Variable::one(): bad operand float");

        Variable nan = makeDouble (std::nan (""));
        EXPECT_FALSE (nan < makeDouble (1.0));
        EXPECT_FALSE (nan >= makeDouble (1.0));
    }

    //==============================================================================
    // Scalars against a numpy model of int32, int64, float32 and float64 arithmetic.
    enum ScalarOp { opAdd, opSub, opMul, opDiv, opMod, opShl, opShr, opAnd, opOr, opXor, opEq, opLt, numScalarOps };

#pragma pack(push, 1)
    struct Record
    {
        std::uint8_t op, left, right, pad;
        std::uint64_t a, b;
    };

    struct Outcome
    {
        std::uint8_t tag;
        std::uint64_t bits;
    };
#pragma pack(pop)

    std::uint64_t bitsOf (const Variable& v)
    {
        std::uint64_t bits = 0;

        switch (v.getType())
        {
            case Variable::INT:     bits = (std::uint64_t) (std::int64_t) v.getInt(); break;
            case Variable::LONG:    bits = (std::uint64_t) v.getLong(); break;
            case Variable::FLOAT:   { const float f = v.getFloat(); std::uint32_t u; std::memcpy (&u, &f, 4); bits = u; break; }
            default:                { const double d = v.getDouble(); std::memcpy (&bits, &d, 8); break; }
        }

        return bits;
    }

    Variable fromBits (int tag, std::uint64_t bits)
    {
        Variable v;

        switch (tag)
        {
            case 0:     v.setInt ((int) (std::int64_t) bits); break;
            case 1:     v.setLong ((long long) bits); break;
            case 2:     { const auto u = (std::uint32_t) bits; float f; std::memcpy (&f, &u, 4); v.setFloat (f); break; }
            default:    { double d; std::memcpy (&d, &bits, 8); v.setDouble (d); break; }
        }

        return v;
    }

    const char* const numpyModel = R"PY(
import sys
import numpy as np

rec = np.dtype([('op', 'u1'), ('l', 'u1'), ('r', 'u1'), ('pad', 'u1'), ('a', '<u8'), ('b', '<u8')])
out = np.dtype([('tag', 'u1'), ('bits', '<u8')])
r = np.frombuffer(sys.stdin.buffer.read(), rec)
res = np.zeros(len(r), out)
types = {0: np.int32, 1: np.int64, 2: np.float32, 3: np.float64}

def value(bits, tag):
    if tag == 0: return bits.view(np.int64).astype(np.int32)
    if tag == 1: return bits.view(np.int64)
    if tag == 2: return (bits & np.uint64(0xffffffff)).astype(np.uint32).view(np.float32)
    return bits.view(np.float64)

def encode(x, tag):
    if tag == 0: return x.astype(np.int32).astype(np.int64).view(np.uint64)
    if tag == 1: return x.astype(np.int64).view(np.uint64)
    if tag == 2: return x.astype(np.float32).view(np.uint32).astype(np.uint64)
    return x.astype(np.float64).view(np.uint64)

def idiv(x, y, t):
    ys = np.where(y == -1, 1, y).astype(t)
    q = x // ys
    rm = x - q * ys
    q = np.where((rm != 0) & ((x < 0) != (ys < 0)), q + 1, q).astype(t)
    return np.where(y == -1, (-x).astype(t), q).astype(t)

def irem(x, y, t):
    ys = np.where(y == -1, 1, y).astype(t)
    return np.where(y == -1, 0, np.fmod(x, ys)).astype(t)

def shl(x, c, t):
    u = np.uint32 if t == np.int32 else np.uint64
    return (x.astype(t).view(u) << c.astype(u)).view(t)

with np.errstate(all='ignore'):
    for op in range(12):
        for lt in range(4):
            for rt in range(4):
                m = (r['op'] == op) & (r['l'] == lt) & (r['r'] == rt)
                if not m.any():
                    continue
                a = value(r['a'][m], lt)
                b = value(r['b'][m], rt)
                k = max(lt, rt)
                T = types[k]
                if op in (0, 1, 2):
                    x, y = a.astype(T), b.astype(T)
                    v, tag = (x + y, x - y, x * y)[op], k
                elif op == 3:
                    if k <= 1:
                        tag = 0 if k == 0 else 1
                        v = idiv(a.astype(types[tag]), b.astype(types[tag]), types[tag])
                    else:
                        v, tag = a.astype(T) / b.astype(T), k
                elif op == 4:
                    if lt == 0 and rt == 0: v, tag = irem(a, b, np.int32), 0
                    elif lt == 0: v, tag = irem(a.astype(np.int64), b, np.int64).astype(np.int32), 0
                    elif lt == 1: v, tag = irem(a, b.astype(np.int64), np.int64), 1
                    elif lt == 2 and rt != 3: v, tag = np.fmod(a, b.astype(np.float32)), 2
                    else: v, tag = np.fmod(a.astype(np.float64), b.astype(np.float64)), 3
                elif op == 5:
                    c = b.astype(np.int64)
                    if lt == 0:
                        v = shl(a, c & 31, np.int32)
                        tag = 0 if rt == 0 else 1
                    else:
                        v, tag = shl(a, c & 63, np.int64), 1
                elif op == 6:
                    c = b.astype(np.int64)
                    if lt == 0 and rt == 0: v, tag = a >> (c & 31).astype(np.int32), 0
                    else: v, tag = a.astype(np.int64) >> (c & 63), 1
                elif op in (7, 8, 9):
                    T = np.int32 if k == 0 else np.int64
                    x, y = a.astype(T), b.astype(T)
                    v, tag = ((x & y), (x | y), (x ^ y))[op - 7], (0 if k == 0 else 1)
                elif op == 10:
                    if k == 3: v = np.abs(a.astype(np.float64) - b.astype(np.float64)) < np.float64(np.float32(1e-6))
                    elif k == 2: v = np.abs(a.astype(np.float32) - b.astype(np.float32)) < np.float32(1e-6)
                    else: v = a.astype(np.int64) == b.astype(np.int64)
                    tag = 0
                else:
                    T = np.int64 if k <= 1 else T
                    v, tag = a.astype(T) < b.astype(T), 0
                res['tag'][m] = tag
                res['bits'][m] = encode(np.asarray(v), tag)

sys.stdout.buffer.write(res.tobytes())
)PY";

    TEST_F (VariableOperators, ScalarsMatchNumpyBitForBit)
    {
        constexpr int pairsPerOp = 100000;
        std::mt19937_64 random (26);

        auto randomInt = [&] (bool wide) -> std::int64_t
        {
            switch (random() % 4)
            {
                case 0:  return (std::int64_t) (random() % 201) - 100;
                case 1:  { const std::int64_t edges[] = { 0, 1, -1, 2, -2, INT32_MIN, INT32_MAX, INT64_MIN, INT64_MAX };
                           return edges[random() % (wide ? 9 : 7)]; }
                default: return wide ? (std::int64_t) random() : (std::int64_t) (std::int32_t) random();
            }
        };

        auto randomReal = [&]() -> double
        {
            std::uniform_real_distribution<double> u (-1.0, 1.0);

            switch (random() % 5)
            {
                case 0:  return u (random) * 1000.0;
                case 1:  return std::ldexp (u (random), (int) (random() % 120) - 60);
                case 2:  return (double) ((std::int64_t) (random() % 41) - 20);
                case 3:  return u (random) * 1e30;
                default: return u (random);
            }
        };

        auto randomBits = [&] (int tag) -> std::uint64_t
        {
            switch (tag)
            {
                case 0:  return (std::uint64_t) (std::int64_t) (std::int32_t) randomInt (false);
                case 1:  return (std::uint64_t) randomInt (true);
                case 2:  { const float f = (float) randomReal(); std::uint32_t u; std::memcpy (&u, &f, 4); return u; }
                default: { const double d = randomReal(); std::uint64_t u; std::memcpy (&u, &d, 8); return u; }
            }
        };

        auto allowed = [] (int op, int l, int r)
        {
            switch (op)
            {
                case opMod:     return ! ((l <= 1) && r >= 2);
                case opShl: case opShr: case opAnd: case opOr: case opXor:
                    return l <= 1 && r <= 1;
                default:        return true;
            }
        };

        std::vector<Record> records;
        records.reserve ((size_t) pairsPerOp * numScalarOps);

        for (int op = 0; op < numScalarOps; ++op)
        {
            for (int i = 0; i < pairsPerOp; ++i)
            {
                Record rec {};
                do
                {
                    rec.left = (std::uint8_t) (random() % 4);
                    rec.right = (std::uint8_t) (random() % 4);
                } while (! allowed (op, rec.left, rec.right));

                rec.op = (std::uint8_t) op;
                rec.a = randomBits (rec.left);
                rec.b = randomBits (rec.right);

                // Equality needs near neighbours as well as strangers.
                if (op == opEq && random() % 2 == 0)
                {
                    Variable a = fromBits (rec.left, rec.a);
                    Variable b = fromBits (rec.right, 0);

                    if (rec.right >= 2)
                    {
                        const double step = (random() % 2 == 0 ? 5e-7 : 2e-6) * (random() % 2 == 0 ? 1 : -1);
                        b = rec.right == 2 ? makeFloat ((float) (a.getDoubleSafe() + step)) : makeDouble (a.getDoubleSafe() + step);
                    }
                    else
                    {
                        b = rec.right == 0 ? makeInt (a.getIntSafe()) : makeLong (a.getLongSafe());
                    }

                    rec.b = bitsOf (b);
                }

                // Integer divisors are never zero: that case raises (tested above).
                const bool integerDivision = (op == opDiv && rec.left <= 1 && rec.right <= 1) || (op == opMod && rec.left <= 1);

                if (integerDivision && fromBits (rec.right, rec.b).getLongSafe() == 0)
                    rec.b = bitsOf (rec.right == 0 ? makeInt (3) : makeLong (3));

                records.push_back (rec);
            }
        }

        const std::string input (reinterpret_cast<const char*> (records.data()), records.size() * sizeof (Record));
        const auto result = runProgram ({ "/usr/bin/python3", "-c", numpyModel }, input);
        ASSERT_TRUE (result.started) << "python3 with numpy (Debian package python3-numpy) is needed";
        ASSERT_EQ (result.exitCode, 0);
        ASSERT_EQ (result.output.size(), records.size() * sizeof (Outcome));

        const auto* expected = reinterpret_cast<const Outcome*> (result.output.data());
        int failures = 0;

        for (size_t i = 0; i < records.size() && failures < 20; ++i)
        {
            const Record& rec = records[i];
            Variable a = fromBits (rec.left, rec.a);
            const Variable b = fromBits (rec.right, rec.b);
            Variable got;

            switch (rec.op)
            {
                case opAdd: a.add (b); got = a; break;
                case opSub: a.sub (b); got = a; break;
                case opMul: a.mul (b); got = a; break;
                case opDiv: a.div (b); got = a; break;
                case opMod: a.mod (b); got = a; break;
                case opShl: a.shl (b); got = a; break;
                case opShr: a.shr (b); got = a; break;
                case opAnd: a.band (b); got = a; break;
                case opOr:  a.bor (b); got = a; break;
                case opXor: a.bxor (b); got = a; break;
                case opEq:  got.setInt (a == b); break;
                default:    got.setInt (a < b); break;
            }

            const Outcome want = expected[i];
            bool same = got.getType() == want.tag && bitsOf (got) == want.bits;

            // NaN payloads may differ between libraries; NaN must meet NaN.
            if (! same && got.getType() == want.tag && want.tag >= 2)
            {
                const Variable w = fromBits (want.tag, want.bits);
                same = std::isnan (got.getDoubleSafe()) && std::isnan (w.getDoubleSafe());
            }

            if (! same)
            {
                ++failures;
                ADD_FAILURE() << "op " << (int) rec.op << ": " << fromBits (rec.left, rec.a).getTypeInfo().get() << " with "
                              << b.getTypeInfo().get() << " gives " << got.getTypeInfo().get() << ", numpy "
                              << fromBits (want.tag, want.bits).getTypeInfo().get();
            }
        }
    }

    //==============================================================================
    // Vectors, matrices and quaternions against glm.
    TEST_F (VariableOperators, ProductsMatchGlm)
    {
        std::mt19937 random (2026);
        std::uniform_real_distribution<float> u (-1.0f, 1.0f);

        auto randomMat4 = [&] { mat4 m; for (auto& e : m.m) e = u (random); return m; };
        auto randomDMat4 = [&] { dmat4 m; for (auto& e : m.m) e = u (random); return m; };
        auto randomQuat = [&] { return quat (vec4 (u (random), u (random), u (random), u (random))); };
        auto glmOf = [] (const mat4& m) { return glm::make_mat4 (m.m); };
        auto glmOfD = [] (const dmat4& d)
        {
            return glm::dmat4 (d.m[0], d.m[1], d.m[2], 0, d.m[3], d.m[4], d.m[5], 0, d.m[6], d.m[7], d.m[8], 0, d.m[9], d.m[10], d.m[11], 1);
        };
        auto glmQ = [] (const quat& q) { return glm::dquat ((double) q.w, (double) q.x, (double) q.y, (double) q.z); };
        auto rot4 = [] (const glm::dquat& q) { return glm::dmat4 (glm::mat3_cast (q)); };

        auto near = [] (const double* got, const double* want, int n, const char* what)
        {
            for (int i = 0; i < n; ++i)
                if (std::fabs (got[i] - want[i]) > 1e-6)
                {
                    ADD_FAILURE() << what << " component " << i << ": " << got[i] << " vs " << want[i];
                    return false;
                }

            return true;
        };

        auto values = [] (const Variable& v, double* out)
        {
            switch (v.getType())
            {
                case Variable::VEC3:  for (int i = 0; i < 3; ++i) out[i] = v.getVec3()[i]; return 3;
                case Variable::VEC4:  for (int i = 0; i < 4; ++i) out[i] = v.getVec4()[i]; return 4;
                case Variable::DVEC3: for (int i = 0; i < 3; ++i) out[i] = v.getDVec3()[i]; return 3;
                case Variable::DVEC4: for (int i = 0; i < 4; ++i) out[i] = v.getDVec4()[i]; return 4;
                case Variable::QUAT:  for (int i = 0; i < 4; ++i) out[i] = v.getQuat()[i]; return 4;
                case Variable::MAT4:  for (int i = 0; i < 16; ++i) out[i] = v.getMat4().m[i]; return 16;
                default:              for (int i = 0; i < 12; ++i) out[i] = v.getDMat4().m[i]; return 12;
            }
        };

        auto check = [&] (const Variable& got, std::vector<double> want, const char* what)
        {
            double g[16];
            const int n = values (got, g);

            if (n != (int) want.size())
            {
                ADD_FAILURE() << what << ": " << n << " components";
                return;
            }

            near (g, want.data(), n, what);
        };

        auto cols = [] (const glm::dmat4& m, bool affine)
        {
            std::vector<double> r;
            for (int c = 0; c < 4; ++c)
                for (int row = 0; row < (affine ? 3 : 4); ++row)
                    r.push_back (m[c][row]);
            return r;
        };

        for (int trial = 0; trial < 200; ++trial)
        {
            const mat4 m = randomMat4(), m2 = randomMat4();
            const dmat4 d = randomDMat4(), d2 = randomDMat4();
            const quat q = randomQuat(), q2 = randomQuat();
            const vec3 p (u (random), u (random), u (random));
            const vec4 p4 (u (random), u (random), u (random), u (random));
            const glm::dvec4 gp (p.x, p.y, p.z, 1.0), gp4 (p4.x, p4.y, p4.z, p4.w);
            const glm::dmat4 gm = glm::dmat4 (glmOf (m)), gm2 = glm::dmat4 (glmOf (m2)), gd = glmOfD (d), gd2 = glmOfD (d2);
            const glm::dquat gq = glmQ (q), gq2 = glmQ (q2);

            Variable vm, vm2, vd, vd2, vq, vq2;
            vm.setMat4 (m); vm2.setMat4 (m2); vd.setDMat4 (d); vd2.setDMat4 (d2); vq.setQuat (q); vq2.setQuat (q2);
            const Variable v3 = makeVec3 (p.x, p.y, p.z), v4 = makeVec4 (p4.x, p4.y, p4.z, p4.w);
            Variable r;

            r = vm; r.mul (v3);   { const auto w = gm * gp; check (r, { w.x, w.y, w.z }, "mat4 * vec3"); }
            r = vm; r.mul (v4);   { const auto w = gm * gp4; check (r, { w.x, w.y, w.z, w.w }, "mat4 * vec4"); }
            r = v3; r.mul (vm);   { const auto w = gp * gm; check (r, { w.x, w.y, w.z }, "vec3 * mat4 (row form)"); }
            r = v4; r.mul (vm);   { const auto w = gp4 * gm; check (r, { w.x, w.y, w.z, w.w }, "vec4 * mat4 (row form)"); }
            r = vm; r.mul (vm2);  check (r, cols (gm * gm2, false), "mat4 * mat4");
            r = vd; r.mul (v3);   { const auto w = gd * gp; check (r, { w.x, w.y, w.z }, "dmat4 * vec3"); }
            r = vd; r.mul (v4);   { const auto w = gd * gp4; check (r, { w.x, w.y, w.z, w.w }, "dmat4 * vec4"); }
            r = v3; r.mul (vd);   { const auto w = glm::dvec4 (p.x, p.y, p.z, 0) * gd; check (r, { w.x, w.y, w.z }, "vec3 * dmat4 (row form)"); }
            r = v4; r.mul (vd);   { const auto w = gp4 * gd; check (r, { w.x, w.y, w.z, w.w }, "vec4 * dmat4 (row form)"); }
            r = vd; r.mul (vd2);  check (r, cols (gd * gd2, true), "dmat4 * dmat4");
            r = vm; r.mul (vd);   check (r, cols (glmOfD (dmat4 (m)) * gd, true), "mat4 * dmat4");
            r = vd; r.mul (vm);   check (r, cols (gd * glmOfD (dmat4 (m)), true), "dmat4 * mat4");
            r = vq; r.mul (vq2);  { const auto w = gq * gq2; check (r, { w.x, w.y, w.z, w.w }, "quat * quat (Hamilton)"); }
            r = vq; r.mul (v3);   { const auto w = rot4 (gq) * gp; check (r, { w.x, w.y, w.z }, "quat * vec3 = R(q) v"); }
            r = v3; r.mul (vq);   { const auto w = glm::transpose (rot4 (gq)) * gp; check (r, { w.x, w.y, w.z }, "vec3 * quat = R(q)^T v"); }
            r = vq; r.mul (v4);   { const auto w = rot4 (gq) * gp4; check (r, { w.x, w.y, w.z, w.w }, "quat * vec4"); }
            r = vq; r.mul (vm);   check (r, cols (rot4 (gq) * gm, false), "quat * mat4");
            r = vm; r.mul (vq);   check (r, cols (gm * rot4 (gq), false), "mat4 * quat");
            r = vd; r.mul (vq);   check (r, cols (gd * rot4 (gq), true), "dmat4 * quat");
            r = vq; r.mul (vd);   check (r, cols (rot4 (gq) * gd, true), "quat * dmat4");
        }
    }
}
