#include "ScriptTestSupport.h"

#include "engine/script/InterpreterFormatFunction.h"

#include <string>
#include <vector>

namespace kvn::format_function_test
{
    using namespace kvn::test;

    /** The formatter against an interpreter's stack that holds a marker value below the call's
        own values, as a caller's frame would. */
    class InterpreterFormatFunctionTest : public ScriptTest
    {
    protected:
        struct Outcome
        {
            std::string text, error;
            int left = 0;           // values of the call still on the stack
        };

        Outcome run (const char* format, const std::vector<Variable>& values, bool withMarker = true)
        {
            ValueStack& stack = interpreter.getStack();
            stack.depth = 0;

            if (withMarker)
                stack.push().setString ("marker");

            const int base = stack.depth;

            // The first value after the format goes on top.
            for (auto it = values.rbegin(); it != values.rend(); ++it)
                stack.push() = *it;

            Outcome o;
            o.error = scriptError ([&] { o.text = InterpreterFormatFunction (format).get(); });
            o.left = stack.depth - base;

            if (withMarker)
            {
                EXPECT_STREQ (stack.values[0].getString(), "marker") << (format != nullptr ? format : "null");
            }

            stack.depth = 0;
            return o;
        }
    };

    TEST_F (InterpreterFormatFunctionTest, ConversionsTakeTheValuesInOrder)
    {
        struct Case { const char* format; std::vector<Variable> values; const char* text; int left; };
        const std::vector<Case> cases =
        {
            { nullptr, { makeInt (1) }, "", 1 },
            { "", { makeInt (1) }, "", 1 },
            { "no conversions", { makeInt (1) }, "no conversions", 1 },
            { "100%%", { makeInt (1) }, "100%", 1 },
            { "[%-5%]", { makeInt (1) }, "[%]", 1 },
            { "%s=%d, %g", { makeString ("x"), makeInt (5), makeDouble (1.5) }, "x=5, 1.5", 0 },
            { "[%5s]", { makeString ("ab") }, "[ab]", 0 },
            { "[%-.1s]", { makeString ("long") }, "[long]", 0 },
            { "[%-8.3f]", { makeInt (2) }, "[2.000   ]", 0 },
            { "%d", { makeDouble (3.9) }, "3", 0 },
            { "%d", { makeDouble (-3.9) }, "-3", 0 },
            { "%d", { makeFloat (-2.5f) }, "-2", 0 },
            { "%d", { makeString ("abc") }, "3", 0 },
            { "%ld", { makeString ("abcd") }, "4", 0 },
            { "%lld", { makeLong (0x123456789abLL) }, "1250999896491", 0 },
            { "%Ld", { makeLong (-4294967296LL) }, "-4294967296", 0 },
            { "%x", { makeLong (4294967297LL) }, "1", 0 },
            { "%d", { makeLong (4294967297LL) }, "1", 0 },
            { "%lx", { makeInt (-1) }, "ffffffffffffffff", 0 },
            { "%ld", { makeDouble (-1e12) }, "-1000000000000", 0 },
            { "%c%c", { makeInt ('o'), makeInt ('k') }, "ok", 0 },
            { "%05.1f|%e", { makeLong (3), makeFloat (0.5f) }, "003.0|5.000000e-01", 0 },
            { "%s", { makeInt (0) }, "", 0 },
            { "%s", { makeString ("50% off %d") }, "50% off %d", 0 },
            { "%d", { makeInt (7), makeInt (8) }, "7", 1 },
        };

        for (const Case& c : cases)
        {
            const Outcome o = run (c.format, c.values);
            const char* name = c.format != nullptr ? c.format : "null";
            EXPECT_EQ (o.error, "") << name;
            EXPECT_EQ (o.text, c.text) << name;
            EXPECT_EQ (o.left, c.left) << name;
        }
    }

    TEST_F (InterpreterFormatFunctionTest, BadFormatsAndValuesEndTheScript)
    {
        struct Case { const char* format; std::vector<Variable> values; const char* error; int left; };
        const std::vector<Case> cases =
        {
            { "%f", { makeString ("abc") }, "Variable::getDoubleSafe(): can't convert string to double", 0 },
            { "%s", { makeInt (1) }, "Variable::getStringSafe(): can't convert int to string", 0 },
            { "%s", { makeLong (0) }, "Variable::getStringSafe(): can't convert long to string", 0 },
            { "%d", { makeVec3 (1, 2, 3) }, "Variable::getIntSafe(): can't convert vec3 to int", 0 },
            { "%lu", { makeVec4 (1, 2, 3, 4) }, "Variable::getLongSafe(): can't convert vec4 to long", 0 },
            { "%g", { makeVec3 (1, 2, 3) }, "Variable::getDoubleSafe(): can't convert vec3 to double", 0 },
            // The failed value stays popped; those after it stay on the stack.
            { "%d %s", { makeInt (1), makeInt (2), makeInt (3) }, "Variable::getStringSafe(): can't convert int to string", 1 },
            { "at end %", { makeInt (1) }, "InterpreterFormatFunction(): bad format \"%\" in \"at end %\" string\n", 1 },
            { "%-08.", { makeInt (1) }, "InterpreterFormatFunction(): bad format \"%-08.\" in \"%-08.\" string\n", 1 },
            { "%q", { makeInt (1) }, "InterpreterFormatFunction(): unknown format \"%q\" in \"%q\" string\n", 1 },
            { "%d then %5p", { makeInt (1), makeInt (2) }, "InterpreterFormatFunction(): unknown format \"%5p\" in \"%d then %5p\" string\n", 1 },
            { "%F", { makeDouble (1) }, "InterpreterFormatFunction(): unknown format \"%F\" in \"%F\" string\n", 1 },
            { "%hd", { makeInt (1) }, "InterpreterFormatFunction(): unknown format \"%h\" in \"%hd\" string\n", 1 },
        };

        for (const Case& c : cases)
        {
            const Outcome o = run (c.format, c.values);
            EXPECT_EQ (o.error, c.error) << c.format;
            EXPECT_EQ (o.left, c.left) << c.format;
        }

        // Two conversions and one value on an otherwise empty stack: the second finds nothing.
        const Outcome o = run ("%d and %d", { makeInt (1) }, false);
        EXPECT_EQ (o.error, "InterpreterFormatFunction(): bad arguments for \"%d and %d\" string\n");
        EXPECT_EQ (o.left, 0);
    }

    TEST_F (InterpreterFormatFunctionTest, PiecesStayWithinTheEnginePrintfLimit)
    {
        // A conversion asking for more than 1023 characters is cut to 1023; a wide %s is
        // not padded at all.
        const Outcome wide = run ("%5000d|", { makeInt (42) });
        EXPECT_EQ (wide.error, "");
        ASSERT_EQ (wide.text.size(), 1024u);
        EXPECT_EQ (wide.text.back(), '|');

        const std::string longText (3000, 'x');
        const Outcome text = run ("%9999s", { makeString (longText.c_str()) });
        EXPECT_EQ (text.text, longText);
    }
}
