#include "ScriptTestSupport.h"

#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/Opcodes.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace kvn::expression_test
{
    using namespace kvn::test;

    /** Compiles expressions in a root namespace holding the variables a, b, c, d, x, y (int),
        p (vec3) and the int array arr. */
    class ExpressionCompilerTest : public ScriptTest
    {
    protected:
        NameSpace* root = nullptr;

        void SetUp() override
        {
            root = new NameSpace (nullptr, nullptr);
            interpreter.setRoot (root);

            for (const char* n : { "a", "b", "c", "d", "x", "y", "i", "j" })
                root->addVariable (Variable::INT, -1, n);

            root->addVariable (Variable::VEC3, -1, "p");
            root->addArray (Variable::INT, -1, "arr");
        }

        std::vector<int> compile (const char* text)
        {
            auto& code = interpreter.getCode();
            const int start = code.size();
            interpreter.parse_expression (text, root);
            return std::vector<int> (code.begin() + start, code.end());
        }

        /** Expected words written as: a number; v:name (variable); a:name (array); i:N (int
            constant); d:N (double constant); s:sel (swizzle); @N (address N words after the start). */
        std::vector<int> words (const char* text)
        {
            std::vector<int> out;
            std::istringstream in (text);
            std::string w;
            const int start = interpreter.getCode().size();

            while (in >> w)
            {
                const std::string rest = w.size() > 2 ? w.substr (2) : "";

                if (w[0] == '@')                    out.push_back (start + std::atoi (w.c_str() + 1));
                else if (w.rfind ("v:", 0) == 0)    out.push_back (root->getVariableID (rest.c_str()));
                else if (w.rfind ("a:", 0) == 0)    out.push_back (root->getArrayID (rest.c_str()));
                else if (w.rfind ("i:", 0) == 0)    out.push_back (root->addConstant (makeInt (std::atoi (rest.c_str()))));
                else if (w.rfind ("d:", 0) == 0)    out.push_back (root->addConstant (makeDouble (std::atof (rest.c_str()))));
                else if (w.rfind ("s:", 0) == 0)    out.push_back (interpreter.get_swizzle (rest.c_str()));
                else                                out.push_back (std::atoi (w.c_str()));
            }

            return out;
        }
    };

    TEST (OpcodeTable, OperandCountsFollowTheInstructionGroups)
    {
        // Ranges of equal operand counts, in order from opcode 0.
        const int ranges[][3] = {
            { 0, 0, 0 }, { 1, 3, 2 }, { 4, 4, 1 }, { 5, 7, 0 }, { 8, 10, 1 }, { 11, 11, 2 }, { 12, 13, 1 },
            { 14, 14, 2 }, { 15, 16, 1 }, { 17, 18, 2 }, { 19, 19, 1 }, { 20, 20, 2 }, { 21, 21, 1 },
            { 22, 23, 2 }, { 24, 24, 3 }, { 25, 25, 2 }, { 26, 26, 1 }, { 27, 30, 0 }, { 31, 32, 1 },
            { 33, 33, 2 }, { 34, 35, 1 }, { 36, 37, 2 }, { 38, 38, 1 }, { 39, 39, 2 }, { 40, 44, 1 },
            { 45, 46, 2 }, { 47, 49, 1 }, { 50, 52, 2 }, { 53, 54, 3 }, { 55, 60, 2 }, { 61, 61, 1 },
            { 62, 67, 0 }, { 68, 69, 1 }, { 70, 74, 0 }, { 75, 84, 1 }, { 85, 86, 0 }, { 87, 90, 1 },
            { 91, 93, 0 }, { 94, 99, 1 }, { 100, 105, 0 }, { 106, 126, 1 }, { 127, 138, 2 },
            { 139, 150, 3 }, { 151, 151, 0 }, { 152, 152, 1 }, { 153, 154, 0 }, { 155, 155, 3 },
            { 156, 157, 4 }, { 158, 161, 3 }, { 162, 162, 1 }, { 163, 182, 2 }, { 183, 194, 3 },
            { 195, 199, 2 }
        };

        int next = 0;

        for (auto& r : ranges)
        {
            ASSERT_EQ (r[0], next);

            for (int opcode = r[0]; opcode <= r[1]; ++opcode)
                EXPECT_EQ (op::getOperandCount (opcode), r[2]) << "opcode " << opcode;

            next = r[1] + 1;
        }

        EXPECT_EQ (next, op::NUM_OPCODES);
        EXPECT_EQ (op::getOperandCount (op::NUM_OPCODES), -1);
        EXPECT_EQ (op::getOperandCount (-1), -1);
        EXPECT_EQ (op::getInstructionSize (op::LOOP_VAR), 5);
    }

    TEST_F (ExpressionCompilerTest, CodeOfExpressions)
    {
        struct Case { const char* text; const char* code; };

        const Case cases[] = {
            { "x * 2",              "8 v:x 80 i:2" },
            { "2 * x",              "9 i:2 75 v:x" },
            { "(a + b) * c",        "8 v:a 78 v:b 75 v:c" },
            { "a * (b + c)",        "8 v:a 8 v:b 78 v:c 70" },
            { "-5",                 "9 i:5 65" },
            { "a - b - c",          "8 v:a 79 v:b 79 v:c" },
            { "a & b == c",         "8 v:a 8 v:b 106 v:c 91" },
            { "a < b == c < d",     "8 v:a 110 v:b 8 v:c 110 v:d 100" },
            { "!!x",                "8 v:x 63 63" },
            { "-~x",                "8 v:x 64 65" },
            { "-x * -y",            "8 v:x 65 8 v:y 65 70" },
            { "+x",                 "8 v:x" },
            { "a << 2 | b >> c",    "8 v:a 89 i:2 8 v:b 88 v:c 93" },
            { "x % 3 ^ y / 2",      "8 v:x 82 i:3 8 v:y 81 i:2 92" },
            { "a != b",             "8 v:a 107 v:b" },
            { "a <= 1 && b >= 2",   "8 v:a 114 i:1 119 @12 8 v:b 115 i:2 118 @14 9 i:0" },
            { "a && b",             "8 v:a 119 @8 8 v:b 118 @10 9 i:0" },
            { "a || b",             "8 v:a 120 @8 8 v:b 118 @10 9 i:1" },
            { "c ? a : b",          "8 v:c 119 @8 8 v:a 118 @10 8 v:b" },
            { "c ? (a + 1) : b",    "8 v:c 119 @10 8 v:a 83 i:1 118 @12 8 v:b" },
            { "x++",                "8 v:x 68 v:x" },
            { "--x",                "69 v:x 8 v:x" },
            { "- ++x",              "68 v:x 8 v:x 65" },
            { "x++ + x",            "8 v:x 78 v:x 68 v:x" },
            { "a && ++b",           "68 v:b 8 v:a 119 @10 8 v:b 118 @12 9 i:0" },
            { "x[1]",               "9 i:1 10 v:x" },
            { "p.y",                "11 v:p s:y" },
            { "p.xy + 1.5",         "11 v:p s:xy 83 d:1.5" },
            { "arr[i]",             "8 v:i 16 a:arr" },
            { "arr[i][j]",          "8 v:i 8 v:j 19 a:arr" },
            { "arr[0].z",           "9 i:0 20 a:arr s:z" },
            { "arr[i]++",           "8 v:i 16 a:arr 8 v:i 28 5 16 a:arr 66 5 35 a:arr" },
            { "arr[i][j]--",        "8 v:i 8 v:j 19 a:arr 8 v:i 8 v:j 29 28 5 6 19 a:arr 67 5 6 38 a:arr" },
            { "p.x++",              "11 v:p s:x 11 v:p s:x 66 33 v:p s:x" },
            { "x[i]++",             "8 v:i 10 v:x 8 v:i 28 5 10 v:x 66 5 32 v:x" },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.text);
            std::vector<int> expected;
            std::vector<int> got;
            const int start = interpreter.getCode().size();
            ASSERT_EQ (scriptError ([&] { got = compile (k.text); }), "");
            interpreter.getCode().resize (start);
            expected = words (k.code);

            EXPECT_EQ (got, expected);
        }
    }

    TEST_F (ExpressionCompilerTest, StringLiteralsJoinAndUnescape)
    {
        const auto code = compile ("\"ab\"   \"c\\td\"");
        ASSERT_EQ (code.size(), 2u);
        EXPECT_EQ (code[0], op::PUSH_CONST);
        EXPECT_STREQ (interpreter.getConstants()[code[1]].getString(), "abc\td");
    }

    TEST_F (ExpressionCompilerTest, ErrorsNameTheExpression)
    {
        struct Case { const char* text; const char* message; };

        const Case cases[] = {
            { "",               "Interpreter::parse_expression(): can't parse \"\" expression\n" },
            { "a +",            "Interpreter::parse_expression(): can't parse \"a +\" expression\n" },
            { "()",             "Interpreter::parse_expression(): error before ')' in \"()\" expression\n" },
            { "1 + ()",         "Interpreter::parse_expression(): error before ')' in \"1 + ()\" expression\n" },
            { "x (1)",          "Interpreter::parse_expression(): error before '(' in \"x (1)\" expression\n" },
            { "(a",             "Interpreter::parse_expression(): some errors with count of '(' and ')' symbols in \"(a\" expression\n" },
            { "a)",             "Interpreter::parse_expression(): some errors with count of '(' and ')' symbols in \"a)\" expression\n" },
            { "x y",            "Interpreter::parse_expression(): error before \"y\" in \"x y\" expression\n" },
            { "1 2",            "Interpreter::parse_expression(): error before \"2\" in \"1 2\" expression\n" },
            { "* x",            "Interpreter::parse_expression(): bad unary operator '*' in \"* x\" expression\n" },
            { "x = 1",          "Interpreter::parse_expression(): unknown token '=' in \"x = 1\" expression\n" },
            { "x == == y",      "Interpreter::parse_expression(): error before '=' in \"x == == y\" expression\n" },
            { "c ? : b",        "Interpreter::parse_expression(): can't parse ternary operator in \"c ? : b\" expression\n" },
            { "5++",            "Interpreter::parse_expression(): can't parse \"5++\" expression\n" },
            { "arr + 1",        "Interpreter::parse_expression(): arrays can't be used in expressions\n" },
            { "this",           "Interpreter::parse_expression(): can't apply this statement\n" },
            { "nothing + 1",    "Interpreter::parse_expression(): unknown token \"nothing\" in \"nothing + 1\" expression\n" },
            { "x # 1",          "Interpreter::parse_expression(): unknown token '#' in \"x # 1\" expression\n" },
        };

        for (auto& k : cases)
            EXPECT_EQ (scriptError ([&] { compile (k.text); }), k.message) << k.text;
    }

    TEST_F (ExpressionCompilerTest, NestingPastTheBoundIsACompileError)
    {
        const int deep = Interpreter::maxNestingDepth + 10;

        // Nested indexes recurse through the compiler once per level.
        std::string text = "1";

        for (int n = 0; n < deep; ++n)
            text = "x[" + text + "]";

        EXPECT_EQ (scriptError ([&] { compile (text.c_str()); }),
                   "Interpreter::parse(): nesting is deeper than " + std::to_string (Interpreter::maxNestingDepth) + " levels\n");

        // The bound resets after an error: an ordinary expression compiles again.
        EXPECT_EQ (scriptError ([&] { compile ("x[x[1]]"); }), "");

        std::string ternaries = "1";

        for (int n = 0; n < deep; ++n)
            ternaries = "c ? (" + ternaries + ") : 0";

        EXPECT_EQ (scriptError ([&] { compile (ternaries.c_str()); }),
                   "Interpreter::parse(): nesting is deeper than " + std::to_string (Interpreter::maxNestingDepth) + " levels\n");
    }

    //==============================================================================
    class LiteralTest : public ScriptTest
    {
    protected:
        Variable read (const char* text)
        {
            Variable v;
            interpreter.parse_expression_constant (v, text);
            return v;
        }
    };

    TEST_F (LiteralTest, NumbersCharactersAndTypeTags)
    {
        struct Case { const char* text; int type; double value; };

        const Case cases[] = {
            { "42", Variable::INT, 42 },           { "42L", Variable::LONG, 42 },
            { "0x10", Variable::INT, 16 },         { "0x10L", Variable::LONG, 16 },
            { "0xFFFFFFFF", Variable::INT, -1 },   { "4294967297", Variable::INT, 1 },
            { "1.5", Variable::DOUBLE, 1.5 },      { "1.5f", Variable::FLOAT, 1.5 },
            { ".5", Variable::DOUBLE, 0.5 },       { "1e5", Variable::DOUBLE, 1e5 },
            { "1e-3f", Variable::FLOAT, (double) 1e-3f }, { "2.5 ", Variable::DOUBLE, 2.5 },
            { "'a'", Variable::INT, 97 },          { "'\\n'", Variable::INT, 10 },
            { "'\\''", Variable::INT, 39 },        { "'\xE9'", Variable::INT, -23 },
            { "-7", Variable::INT, -7 },           { "- 2.5", Variable::DOUBLE, -2.5 },
            { "typeid(vec3)", Variable::INT, 4 },  { "typeid(extern_class)", Variable::INT, 15 },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.text);
            Variable v;
            ASSERT_EQ (scriptError ([&] { v = read (k.text); }), "");
            ASSERT_EQ (v.getType(), k.type);

            switch (k.type)
            {
                case Variable::INT:     EXPECT_EQ (v.getInt(), (int) k.value); break;
                case Variable::LONG:    EXPECT_EQ (v.getLong(), (long long) k.value); break;
                case Variable::FLOAT:   EXPECT_EQ (v.getFloat(), (float) k.value); break;
                default:                EXPECT_EQ (v.getDouble(), k.value); break;
            }
        }
    }

    TEST_F (LiteralTest, FloatingLiteralsAreCorrectlyRounded)
    {
        for (const char* text : { "0.3", "0.1", "2.675", "1e-300", "123456789.123456789", "9007199254740993.0",
                                  "1.7976931348623157e308", "4.9e-324", "0.30000000000000004", "3.14159265358979323846" })
        {
            SCOPED_TRACE (text);
            EXPECT_EQ (read (text).getDouble(), std::strtod (text, nullptr));

            const std::string f = std::string (text) + "f";
            EXPECT_EQ (read (f.c_str()).getFloat(), (float) std::strtod (text, nullptr));
        }
    }

    TEST_F (LiteralTest, DefinesSwitchLongAndDoubleLiterals)
    {
        interpreter.setDefine ("no_long");
        EXPECT_EQ (read ("42L").getType(), Variable::INT);
        interpreter.setDefine ("warn_long");
        EXPECT_EQ (read ("42L").getType(), Variable::INT);      // no_long wins
        interpreter.clearDefines();
        interpreter.setDefine ("warn_long");
        EXPECT_EQ (scriptError ([&] { read ("42L"); }), "Interpreter::parse_expression_constant(): long constant \"42L\"\n");
        EXPECT_EQ (read ("0x10L").getType(), Variable::LONG);   // hex literals ignore the defines

        interpreter.clearDefines();
        interpreter.setDefine ("no_double");
        EXPECT_EQ (read ("1.5").getType(), Variable::FLOAT);
        interpreter.clearDefines();
        interpreter.setDefine ("warn_double");
        EXPECT_EQ (scriptError ([&] { read ("1.5"); }), "Interpreter::parse_expression_constant(): double constant \"1.5\"\n");
        EXPECT_EQ (read ("1.5f").getType(), Variable::FLOAT);
        interpreter.setDefine ("no_double");
        EXPECT_EQ (read ("1.5").getType(), Variable::FLOAT);
    }

    TEST_F (LiteralTest, BadLiterals)
    {
        struct Case { const char* text; const char* message; };

        const Case cases[] = {
            { "'\\q'",      "Interpreter::parse_expression_constant(): bad character constant \"'\\q'\"\n" },
            { "'ab'",       "Interpreter::parse_expression_constant(): bad character constant \"'ab'\"\n" },
            { "0x1G",       "Interpreter::parse_expression_constant(): bad hex constant \"0x1G\"" },
            { "5f",         "Interpreter::parse_expression_constant(): bad integer constant \"5f\"\n" },
            { "1.5ff",      "Interpreter::parse_expression_constant(): bad float constant \"1.5ff\" too many 'f'\n" },
            { "1.5e",       "Interpreter::parse_expression_constant(): bad float constant \"1.5e\" error after 'e'\n" },
            { "1-5e3",      "Interpreter::parse_expression_constant(): bad float constant \"1-5e3\" error before '-'\n" },
            { "1.2.3",      "Interpreter::parse_expression_constant(): bad float constant \"1.2.3\" too many '.'\n" },
            { "1e5.0",      "Interpreter::parse_expression_constant(): bad float constant \"1e5.0\" '.' after 'e'\n" },
            { "1.5f.",      "Interpreter::parse_expression_constant(): bad float constant \"1.5f.\" '.' after 'f'\n" },
            { "1e5e5",      "Interpreter::parse_expression_constant(): bad float constant \"1e5e5\" too many 'e'\n" },
            { "1.5fe",      "Interpreter::parse_expression_constant(): bad float constant \"1.5fe\" 'e' after 'f'\n" },
            { "1.5f1",      "Interpreter::parse_expression_constant(): bad float constant \"1.5f1\" digit after 'f'\n" },
            { "1e+",        "Interpreter::parse_expression_constant(): bad float constant \"1e+\" error after '+'\n" },
            { "1.5x",       "Interpreter::parse_expression_constant(): bad float constant \"1.5x\" unknown symbol 'x'\n" },
            { "1.5 2",      "Interpreter::parse_expression_constant(): bad float constant \"1.5 2\"\n" },
            { "typeid(Node)", "Interpreter::parse_expression_constant(): bad typeid constant \"typeid(Node)\"\n" },
            { "typeid(int)x", "Interpreter::parse_expression_constant(): bad typeid constant \"typeid(int)x\"\n" },
            { "zz",         "Interpreter::parse_expression_constant(): bad constant \"zz\"\n" },
        };

        for (auto& k : cases)
            EXPECT_EQ (scriptError ([&] { read (k.text); }), k.message) << k.text;
    }
}
