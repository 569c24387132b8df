#include "ScriptTestSupport.h"

#include "engine/script/machine/Machine.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/Opcodes.h"
#include "engine/script/machine/Optimizer.h"

#include <vector>

namespace kvn::optimizer_test
{
    using namespace kvn::test;
    using namespace kvn::op;

    /** Hand-assembled code on a root namespace with int variables x, y and an array a. */
    class OptimizerTest : public ScriptTest
    {
    protected:
        NameSpace* root = nullptr;
        int x = 0, y = 0, a = 0;

        void SetUp() override
        {
            root = new NameSpace (nullptr, nullptr);
            interpreter.setRoot (root);
            x = root->addVariable (Variable::INT, -1, "x");
            y = root->addVariable (Variable::INT, -1, "y");
            a = root->addArray (Variable::INT, -1, "a");
        }

        int k (int v)       { return root->addConstant (Variable (v)); }

        std::vector<int> optimized (const std::vector<int>& words)
        {
            auto& code = interpreter.getCode();
            code.clear();

            for (int w : words)
                code.append (w);

            interpreter.getOptimizer()->optimize (0);
            return std::vector<int> (code.begin(), code.end());
        }

        Variable run()
        {
            interpreter.getMachine()->run (0);
            return interpreter.popStack();
        }
    };

    TEST_F (OptimizerTest, Rewrites)
    {
        const int c = k (7), zero = k (0), one = k (1);

        struct Case { std::vector<int> in, out; };

        const std::vector<Case> cases = {
            { { PUSH_VAR, y, POP_VAR, x, PUSH_CONST, zero, RETURN },          { SET_VAR_VAR, x, y, PUSH_CONST, zero, RETURN } },
            { { PUSH_CONST, c, POP_VAR, x, PUSH_CONST, zero, RETURN },        { SET_VAR_CONST, x, c, PUSH_CONST, zero, RETURN } },
            { { PUSH_VAR, y, PUSH_ARRAY, a, RETURN },                         { PUSH_ARRAY_VAR, a, y, RETURN } },
            { { PUSH_CONST, c, PUSH_ARRAY, a, RETURN },                       { PUSH_ARRAY_CONST, a, c, RETURN } },
            { { PUSH_VAR, x, PUSH_VAR, y, ADD, RETURN },                      { PUSH_VAR, x, ADD_VAR, y, RETURN } },
            { { PUSH_VAR, x, PUSH_CONST, c, SHL, RETURN },                    { PUSH_VAR, x, SHL_CONST, c, RETURN } },
            { { PUSH_VAR, x, PUSH_VAR, y, LT, RETURN },                       { PUSH_VAR, x, LT_VAR, y, RETURN } },
            { { PUSH_VAR, x, POP, PUSH_CONST, zero, RETURN },                 { PUSH_CONST, zero, RETURN } },
            { { PUSH_CONST, c, POP_VAR, x, PUSH_VAR, x, RETURN },             { SET_VAR_CONST, x, c, PUSH_VAR, x, RETURN } },
            { { PUSH_VAR, y, POP_VAR, x, PUSH_VAR, x, POP, PUSH_CONST, zero, RETURN }, { SET_VAR_VAR, x, y, PUSH_CONST, zero, RETURN } },
            { { PUSH_CONST, zero, JUMP_ZERO, 5, NOP, PUSH_CONST, one, RETURN },     { JUMP, 2, PUSH_CONST, one, RETURN } },
            { { PUSH_CONST, one, JUMP_ZERO, 4, PUSH_CONST, one, RETURN },           { PUSH_CONST, one, RETURN } },
            // A conditional jump over a jump takes the inverse condition.
            { { PUSH_VAR, x, JUMP_ZERO, 6, JUMP, 10, PUSH_CONST, one, RETURN, NOP, PUSH_CONST, zero, RETURN },
              { PUSH_VAR, x, JUMP_NOT_ZERO, 7, PUSH_CONST, one, RETURN, PUSH_CONST, zero, RETURN } },
            // A comparison, then its jump, then the pushes fuse over the passes into one instruction.
            { { PUSH_VAR, x, PUSH_CONST, c, LT, JUMP_ZERO, 10, PUSH_CONST, one, RETURN, PUSH_CONST, zero, RETURN },
              { JUMP_EQ_VAR_CONST + 3, x, c, 7, PUSH_CONST, one, RETURN, PUSH_CONST, zero, RETURN } },
            { { PUSH_VAR, x, PUSH_VAR, y, JUMP_EQ + 4, 8, PUSH_CONST, one, RETURN },
              { JUMP_EQ_VAR_VAR + 4, x, y, 6, PUSH_CONST, one, RETURN } },
            // A pushed constant on the left moves to the right with the comparison mirrored.
            { { PUSH_CONST, c, JUMP_EQ_VAR + 2, x, 7, PUSH_CONST, one, RETURN },
              { JUMP_EQ_VAR_CONST + 3, x, c, 6, PUSH_CONST, one, RETURN } },
            // A jump to a jump goes to the final target.
            { { JUMP, 2, JUMP, 4, PUSH_CONST, one, RETURN },                  { JUMP, 4, JUMP, 4, PUSH_CONST, one, RETURN } },
            // Fused forms: a variable with a constant operand pushed, added or subtracted.
            { { PUSH_VAR, y, PUSH_CONST, c, MUL, RETURN },                    { PUSH_MUL_VAR_CONST, y, c, RETURN } },
            { { PUSH_VAR, x, PUSH_VAR, y, PUSH_CONST, c, MUL, ADD, RETURN },  { PUSH_VAR, x, ADD_MUL_VAR_CONST, y, c, RETURN } },
            { { PUSH_VAR, x, PUSH_VAR, y, PUSH_CONST, c, MOD, SUB, RETURN },  { PUSH_VAR, x, SUB_MUL_VAR_CONST + 2, y, c, RETURN } },
            // An operator and the store of its result; x = x op y keeps its push.
            { { PUSH_VAR, x, PUSH_VAR, y, ADD, PUSH_CONST, c, MOD, POP_VAR, x, PUSH_CONST, zero, RETURN },
              { PUSH_VAR, x, ADD_VAR, y, MUL_CONST_POP_VAR + 2, c, x, PUSH_CONST, zero, RETURN } },
            { { PUSH_VAR, x, PUSH_VAR, y, SUB, POP_VAR, x, PUSH_CONST, zero, RETURN },
              { PUSH_VAR, x, MUL_VAR_POP_VAR + 4, y, x, PUSH_CONST, zero, RETURN } },
            { { PUSH_VAR, x, PUSH_CONST, c, ADD, POP_VAR, x, PUSH_CONST, zero, RETURN },
              { PUSH_VAR, x, MUL_CONST_POP_VAR + 3, c, x, PUSH_CONST, zero, RETURN } },
            // A loop's step and its jump back to the test become the inverse test jumping to the body.
            { { SET_VAR_CONST, x, zero, JUMP_EQ_VAR_CONST + 3, x, c, 13, INC_VAR, y, INC_VAR, x, JUMP, 3, PUSH_VAR, x, RETURN },
              { SET_VAR_CONST, x, zero, JUMP_EQ_VAR_CONST + 3, x, c, 13, INC_VAR, y, INC_JUMP_EQ_VAR_CONST + 4, x, c, 7, PUSH_VAR, x, RETURN } },
            { { JUMP_EQ_VAR_VAR + 2, x, y, 10, INC_VAR, y, INC_VAR, x, JUMP, 0, PUSH_VAR, x, RETURN },
              { JUMP_EQ_VAR_VAR + 2, x, y, 10, INC_VAR, y, INC_JUMP_EQ_VAR_VAR + 5, x, y, 4, PUSH_VAR, x, RETURN } },
            // Not when the test counts another variable or leaves the loop elsewhere.
            { { JUMP_EQ_VAR_VAR + 2, y, x, 10, INC_VAR, y, INC_VAR, x, JUMP, 0, PUSH_VAR, x, RETURN },
              { JUMP_EQ_VAR_VAR + 2, y, x, 10, INC_VAR, y, INC_VAR, x, JUMP, 0, PUSH_VAR, x, RETURN } },
            { { JUMP_EQ_VAR_VAR + 2, x, y, 12, INC_VAR, y, INC_VAR, x, JUMP, 0, PUSH_VAR, x, RETURN },
              { JUMP_EQ_VAR_VAR + 2, x, y, 12, INC_VAR, y, INC_VAR, x, JUMP, 0, PUSH_VAR, x, RETURN } },
        };

        for (size_t i = 0; i < cases.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (optimized (cases[i].in), cases[i].out);
        }
    }

    TEST_F (OptimizerTest, FoldingComputesWithTheValueOperators)
    {
        auto& constants = interpreter.getConstants();

        EXPECT_EQ (optimized ({ PUSH_CONST, k (2), PUSH_CONST, k (3), PUSH_CONST, k (4), MUL, ADD, RETURN }).size(), 3u);
        EXPECT_EQ (constants[interpreter.getCode()[1]].getInt(), 14);

        EXPECT_EQ (optimized ({ PUSH_CONST, k (5), NEGATE, INC, RETURN }).size(), 3u);
        EXPECT_EQ (constants[interpreter.getCode()[1]].getInt(), -4);

        EXPECT_EQ (optimized ({ PUSH_CONST, k (9), SUB_CONST, k (2), GT_CONST, k (6), RETURN }).size(), 3u);
        EXPECT_EQ (constants[interpreter.getCode()[1]].getInt(), 1);

        Variable big;
        big.setLong (5);
        const int longConstant = root->addConstant (big);
        optimized ({ PUSH_CONST, longConstant, NOT, RETURN });
        EXPECT_EQ (constants[interpreter.getCode()[1]].getType(), Variable::LONG);

        EXPECT_EQ (scriptError ([&] { optimized ({ PUSH_CONST, k (5), PUSH_CONST, k (0), DIV, RETURN }); }), "Variable::div(): division by zero");

        // A jump target at the second push or at the operation blocks the fold; at the first it does not.
        interpreter.getLabelMap()[Str ("second")] = 2;
        EXPECT_EQ (optimized ({ PUSH_CONST, k (1), PUSH_CONST, k (2), ADD, RETURN }).size(), 5u);
        interpreter.getLabelMap().clear();
        interpreter.getLabelMap()[Str ("first")] = 0;
        EXPECT_EQ (optimized ({ PUSH_CONST, k (1), PUSH_CONST, k (2), ADD, RETURN }).size(), 3u);
    }

    TEST_F (OptimizerTest, AddressesNameTheSameInstructions)
    {
        const int zero = k (0), one = k (1);

        // A function f whose body returns x: its call becomes the push, and the label and the
        // case table move with the code.
        const int f = root->addFunction ("f", 0);
        interpreter.getLabelMap()[Str ("body")] = 12;
        root->getCases()[3] = 12;

        optimized ({ PUSH_VAR, x, POP, PUSH_CONST, zero, POP, CALL_FUNCTION, f, RETURN, NOP, NOP, NOP,
                     PUSH_VAR, x, RETURN, PUSH_CONST, one, RETURN });
        const auto& code = interpreter.getCode();

        const int label = interpreter.getLabels().find (Str ("body"))->value;
        EXPECT_EQ (code[label], PUSH_VAR);
        EXPECT_EQ (code[label + 1], x);
        EXPECT_EQ (root->getCases().find (3)->value, label);
        EXPECT_EQ (code.size(), 12 - 6 - 3 + 6);
    }

    TEST_F (OptimizerTest, CallsOfTrivialFunctionsAreInlinedAndForwardersPassArgumentsThrough)
    {
        const int zero = k (0);
        const int f = root->addFunction ("get", 0);
        auto& getter = interpreter.getFunctionEntry (f);
        getter.start = 3;
        getter.end = 6;
        root->getFunctionAddresses()[(unsigned) f >> 16] = 3;

        EXPECT_EQ (optimized ({ CALL_FUNCTION, f, RETURN, PUSH_VAR, y, RETURN }),
                   (std::vector<int> { PUSH_VAR, y, RETURN, PUSH_VAR, y, RETURN }));

        // A forwarder: 31 [b], 4 [a], 8 [b], 44 [h], 154, 9 [c], 154 keeps only 44 [h], 154.
        const int h = root->addFunction ("h", 0);
        const int g = root->addFunction ("g", 2);
        auto& forwarder = interpreter.getFunctionEntry (g);
        forwarder.start = 0;
        forwarder.end = 13;
        auto& inner = interpreter.getFunctionEntry (h);
        inner.start = 13;
        inner.end = 16;

        EXPECT_EQ (optimized ({ POP_VAR, y, SET_VAR_TOP, x, PUSH_VAR, y, CALL_FUNCTION, h, RETURN, PUSH_CONST, zero, RETURN, NOP,
                                PUSH_VAR, x, PUSH_VAR, y, ADD, RETURN }),
                   (std::vector<int> { CALL_FUNCTION, h, RETURN, PUSH_VAR, x, ADD_VAR, y, RETURN }));
        EXPECT_EQ (interpreter.getFunctionEntry (h).start, 3);
    }
}
