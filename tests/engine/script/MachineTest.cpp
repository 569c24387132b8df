#include "ScriptTestSupport.h"

#include "engine/bindings/ExternFunction.h"
#include "engine/bindings/ExternVariable.h"
#include "engine/script/machine/Machine.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/Opcodes.h"
#include "engine/script/machine/UserArray.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace kvn::machine_test
{
    using namespace kvn::test;
    using namespace kvn::op;

    namespace
    {
        float liveValue = 1.5f;
        int twice (int v)   { return v * 2; }

        /** The comparison of two ints as the opcodes order them. */
        int compareInts (int c, int l, int r)
        {
            const bool results[6] = { l == r, l != r, l <= r, l >= r, l < r, l > r };
            return results[c] ? 1 : 0;
        }
    }

    /** Hand-assembled code on a root namespace with int variables x = 13, y = 2 and z. */
    class MachineTest : public ScriptTest
    {
    protected:
        NameSpace* root = nullptr;
        int x = 0, y = 0, z = 0, a = 0;

        void SetUp() override
        {
            root = new NameSpace (nullptr, nullptr);
            interpreter.setRoot (root);
            x = root->addVariable (Variable::INT, -1, "x");
            y = root->addVariable (Variable::INT, -1, "y");
            z = root->addVariable (Variable::INT, -1, "z");
            a = root->addArray (Variable::INT, -1, "a");
            var (x).setInt (13);
            var (y).setInt (2);
        }

        Variable& var (int id)          { return interpreter.getVariableBases()[id & 0xffff][(unsigned) id >> 16]; }
        int k (const Variable& v)       { return root->addConstant (v); }
        int k (int v)                   { return k (makeInt (v)); }

        /** Runs the words from address 0 and gives the value left on top. */
        Variable run (std::initializer_list<int> words)
        {
            auto& code = interpreter.getCode();
            code.clear();

            for (int w : words)
                code.append (w);

            interpreter.getMachine()->run (0);
            return interpreter.popStack();
        }

        /** A run of the words as text: its error, or the variables' types and values, the value
            returned and the stack depth left. */
        std::string outcomeOf (const std::vector<int>& words, std::initializer_list<int> variables)
        {
            auto& code = interpreter.getCode();
            code.clear();

            for (int w : words)
                code.append (w);

            Variable result;
            const std::string error = scriptError ([&]
            {
                interpreter.getMachine()->run (0);
                result = interpreter.popStack();
            });

            const int depth = interpreter.getStackDepth();
            interpreter.getStack().depth = 0;

            if (! error.empty())
                return error;

            std::string text;

            for (int v : variables)
                text += std::string (var (v).getTypeInfo().get()) + " | ";

            return text + result.getTypeInfo().get() + " | " + std::to_string (depth);
        }

        /** The error a run raises; the stack is reset as the entry points do. */
        std::string fails (std::initializer_list<int> words)
        {
            const auto e = scriptError ([&] { run (words); });
            interpreter.getStack().depth = 0;
            return e;
        }
    };

    TEST_F (MachineTest, OperatorsInStackVariableAndConstantForms)
    {
        struct Case { int stackOp, varOp, constOp, expected; };

        const Case cases[] = {
            { MUL, MUL_VAR, MUL_CONST, 26 }, { DIV, DIV_VAR, DIV_CONST, 6 }, { MOD, MOD_VAR, MOD_CONST, 1 },
            { ADD, ADD_VAR, ADD_CONST, 15 }, { SUB, SUB_VAR, SUB_CONST, 11 },
            { SHL, SHL_VAR, SHL_CONST, 52 }, { SHR, SHR_VAR, SHR_CONST, 3 },
            { AND, AND_VAR, AND_CONST, 0 }, { XOR, XOR_VAR, XOR_CONST, 15 }, { OR, OR_VAR, OR_CONST, 15 },
            { EQ, EQ_VAR, EQ_CONST, 0 }, { NE, NE_VAR, NE_CONST, 1 }, { LE, LE_VAR, LE_CONST, 0 },
            { GE, GE_VAR, GE_CONST, 1 }, { LT, LT_VAR, LT_CONST, 0 }, { GT, GT_VAR, GT_CONST, 1 },
        };

        const int two = k (2);

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.stackOp);
            EXPECT_EQ (run ({ PUSH_VAR, x, PUSH_VAR, y, c.stackOp, RETURN }).getInt(), c.expected);
            EXPECT_EQ (run ({ PUSH_VAR, x, c.varOp, y, RETURN }).getInt(), c.expected);
            EXPECT_EQ (run ({ PUSH_VAR, x, c.constOp, two, RETURN }).getInt(), c.expected);
        }

        // Floats go through the value operators; a comparison leaves an int whatever the slot held.
        const int half = k (makeFloat (0.5f));
        EXPECT_FLOAT_EQ (run ({ PUSH_CONST, half, ADD_CONST, half, RETURN }).getFloat(), 1.0f);
        const Variable less = run ({ PUSH_CONST, half, LT_VAR, x, RETURN });
        EXPECT_EQ (less.getType(), Variable::INT);
        EXPECT_EQ (less.getInt(), 1);

        // Int overflow wraps.
        const int big = k (0x7fffffff);
        EXPECT_EQ (run ({ PUSH_CONST, big, ADD_CONST, k (1), RETURN }).getInt(), (int) 0x80000000u);
    }

    TEST_F (MachineTest, IntFormsAgreeWithTheValueOperatorsAtTheirEdges)
    {
        // The run loop computes int pairs inline and hands everything else to the value
        // operators; both ways must give the same value or the same error, in every form.
        const Variable operands[] = {
            makeInt ((int) 0x80000000u), makeInt (-1), makeInt (0), makeInt (7), makeInt (0x7fffffff),
            makeLong (3), makeFloat (2.5f), makeString ("s"),
        };

        auto expected = [] (int which, Variable l, const Variable& r) -> std::pair<Variable, std::string>
        {
            const std::string error = scriptError ([&]
            {
                switch (which)
                {
                    case 0:  l.mul (r); break;
                    case 1:  l.div (r); break;
                    case 2:  l.mod (r); break;
                    case 3:  l.add (r); break;
                    case 4:  l.sub (r); break;
                    case 5:  l.setInt (l == r); break;
                    case 6:  l.setInt (l != r); break;
                    case 7:  l.setInt (l <= r); break;
                    case 8:  l.setInt (l >= r); break;
                    case 9:  l.setInt (l < r); break;
                    default: l.setInt (l > r); break;
                }
            });

            return { l, error };
        };

        const int stackForms[] = { MUL, DIV, MOD, ADD, SUB, EQ, NE, LE, GE, LT, GT };
        const int varForms[] = { MUL_VAR, DIV_VAR, MOD_VAR, ADD_VAR, SUB_VAR, EQ_VAR, NE_VAR, LE_VAR, GE_VAR, LT_VAR, GT_VAR };
        const int constForms[] = { MUL_CONST, DIV_CONST, MOD_CONST, ADD_CONST, SUB_CONST, EQ_CONST, NE_CONST, LE_CONST, GE_CONST, LT_CONST, GT_CONST };

        for (auto& l : operands)
        {
            for (auto& r : operands)
            {
                const int left = k (l), right = k (r);
                var (x) = l;
                var (y) = r;

                for (int which = 0; which < 11; ++which)
                {
                    SCOPED_TRACE (l.getTypeInfo().get() + std::string (" ") + std::to_string (which) + " " + r.getTypeInfo().get());
                    const auto [value, error] = expected (which, l, r);

                    const std::vector<std::vector<int>> programs = {
                        { PUSH_CONST, left, PUSH_CONST, right, stackForms[which], RETURN },
                        { PUSH_CONST, left, varForms[which], y, RETURN },
                        { PUSH_CONST, left, constForms[which], right, RETURN },
                        { PUSH_VAR, x, varForms[which], y, RETURN },
                        { PUSH_VAR, x, constForms[which], right, RETURN },
                    };

                    // The type and value as text (inf and nan compare unequal as values).
                    for (auto& words : programs)
                        EXPECT_EQ (outcomeOf (words, {}), error.empty() ? std::string (value.getTypeInfo().get()) + " | 0" : error);
                }
            }
        }
    }

    TEST_F (MachineTest, ResultsStoredByTheNextInstructionEqualTheSeparateStore)
    {
        // An arithmetic result followed by a store to a variable is stored with it: the same
        // variable, stack and error as with a NOP between the two, which keeps them apart.
        const Variable operands[] = {
            makeInt ((int) 0x80000000u), makeInt (-1), makeInt (0), makeInt (0x7fffffff),
            makeLong (3), makeFloat (2.5f), makeString ("s"),
        };

        const Variable targets[] = { makeInt (9), makeString ("old"), makeFloat (1.0f) };
        const int stackForms[] = { MUL, DIV, MOD, ADD, SUB };
        const int varForms[] = { MUL_VAR, DIV_VAR, MOD_VAR, ADD_VAR, SUB_VAR };
        const int constForms[] = { MUL_CONST, DIV_CONST, MOD_CONST, ADD_CONST, SUB_CONST };

        // The program's run as text: the error, or the stored variable and the value returned.
        auto outcome = [&] (const std::vector<int>& words, const Variable& target)
        {
            var (z) = target;
            return outcomeOf (words, { z });
        };

        for (auto& l : operands)
        {
            for (auto& r : operands)
            {
                const int left = k (l), right = k (r), marker = k (42);
                var (x) = l;
                var (y) = r;

                for (int which = 0; which < 5; ++which)
                {
                    const std::vector<std::vector<int>> computations = {
                        { PUSH_CONST, left, PUSH_CONST, right, stackForms[which] },
                        { PUSH_CONST, left, varForms[which], y },
                        { PUSH_CONST, left, constForms[which], right },
                        { PUSH_VAR, x, varForms[which], y },
                        { PUSH_VAR, x, constForms[which], right },
                    };

                    for (auto& computation : computations)
                    {
                        for (const int store : { (int) POP_VAR, (int) SET_VAR_TOP })
                        {
                            for (auto& target : targets)
                            {
                                SCOPED_TRACE (l.getTypeInfo().get() + std::string (" ") + std::to_string (which) + " " + r.getTypeInfo().get()
                                              + (store == POP_VAR ? " pop" : " set") + " over " + target.getTypeInfo().get());

                                // A marker under the result shows how much the store took off.
                                std::vector<int> fused = { PUSH_CONST, marker };
                                fused.insert (fused.end(), computation.begin(), computation.end());
                                std::vector<int> apart = fused;
                                apart.push_back (NOP);

                                for (auto* words : { &fused, &apart })
                                {
                                    words->push_back (store);
                                    words->push_back (z);
                                    words->push_back (RETURN);
                                }

                                EXPECT_EQ (outcome (fused, target), outcome (apart, target));
                            }
                        }
                    }
                }
            }
        }

        // The step of a loop at the top of the int range wraps before its jump back.
        var (x).setInt (0x7fffffff);
        EXPECT_EQ (run ({ INC_VAR, x, JUMP, 4, PUSH_VAR, x, RETURN }).getInt(), (int) 0x80000000u);
    }

    TEST_F (MachineTest, OptimizerFusedFormsEqualTheirSequences)
    {
        // Each form the optimizer fuses does what its sequence does: the same variables, value,
        // stack depth or error, for ints at their edges and for the kinds the int forms hand over.
        // A null extern reference stands for any: the int forms never store over one.
        Variable externReference;
        externReference.setType (Variable::EXTERN_CLASS);

        const Variable operands[] = {
            makeInt ((int) 0x80000000u), makeInt (-1), makeInt (0), makeInt (0x7fffffff),
            makeLong (3), makeFloat (2.5f), makeString ("s"), externReference,
        };

        const Variable targets[] = { makeInt (9), makeString ("old"), makeFloat (1.0f), externReference };

        auto outcome = [&] (const std::vector<int>& words, const Variable& l, const Variable& r, const Variable& target)
        {
            var (x) = l;
            var (y) = r;
            var (z) = target;
            return outcomeOf (words, { x, z });
        };

        const int marker = k (42);

        for (auto& l : operands)
        {
            for (auto& r : operands)
            {
                const int left = k (l), right = k (r);

                for (int which = 0; which < 5; ++which)
                {
                    const int constForm = MUL_CONST + which, varForm = MUL_VAR + which;

                    const std::vector<std::pair<std::vector<int>, std::vector<int>>> forms = {
                        { { PUSH_CONST, marker, PUSH_MUL_VAR_CONST + which, x, right, RETURN },
                          { PUSH_CONST, marker, PUSH_VAR, x, constForm, right, RETURN } },
                        { { PUSH_CONST, left, ADD_MUL_VAR_CONST + which, x, right, RETURN },
                          { PUSH_CONST, left, PUSH_VAR, x, constForm, right, ADD, RETURN } },
                        { { PUSH_CONST, left, SUB_MUL_VAR_CONST + which, x, right, RETURN },
                          { PUSH_CONST, left, PUSH_VAR, x, constForm, right, SUB, RETURN } },
                        { { PUSH_CONST, marker, PUSH_CONST, left, MUL_CONST_POP_VAR + which, right, z, RETURN },
                          { PUSH_CONST, marker, PUSH_CONST, left, constForm, right, POP_VAR, z, RETURN } },
                        { { PUSH_CONST, marker, PUSH_CONST, left, MUL_VAR_POP_VAR + which, y, z, RETURN },
                          { PUSH_CONST, marker, PUSH_CONST, left, varForm, y, POP_VAR, z, RETURN } },
                        // x = x op y, which appends text in place.
                        { { PUSH_CONST, marker, PUSH_VAR, x, MUL_CONST_POP_VAR + which, right, x, RETURN },
                          { PUSH_CONST, marker, PUSH_VAR, x, constForm, right, POP_VAR, x, RETURN } },
                        { { PUSH_CONST, marker, PUSH_VAR, x, MUL_VAR_POP_VAR + which, y, x, RETURN },
                          { PUSH_CONST, marker, PUSH_VAR, x, varForm, y, POP_VAR, x, RETURN } },
                        // Forms on the same top one after another, pushed first and stored last.
                        { { PUSH_CONST, marker, PUSH_VAR, x, ADD_MUL_VAR_CONST + which, y, right, SUB_MUL_VAR_CONST + 4 - which, x, right,
                            MUL_CONST_POP_VAR + which, right, z, PUSH_VAR, z, RETURN },
                          { PUSH_CONST, marker, PUSH_VAR, x, PUSH_VAR, y, constForm, right, ADD, PUSH_VAR, x, MUL_CONST + 4 - which, right, SUB,
                            constForm, right, POP_VAR, z, PUSH_VAR, z, RETURN } },
                        { { PUSH_VAR, y, SUB_MUL_VAR_CONST + which, x, right, ADD_MUL_VAR_CONST + which, y, left, MUL_CONST_POP_VAR + 4 - which, left, x, RETURN },
                          { PUSH_VAR, y, PUSH_VAR, x, constForm, right, SUB, PUSH_VAR, y, constForm, left, ADD, MUL_CONST + 4 - which, left, POP_VAR, x, RETURN } },
                        // An empty stack: the operator or the store raises.
                        { { ADD_MUL_VAR_CONST + which, x, right, RETURN },   { PUSH_VAR, x, constForm, right, ADD, RETURN } },
                        { { MUL_CONST_POP_VAR + which, right, z, RETURN },   { constForm, right, POP_VAR, z, RETURN } },
                    };

                    for (auto& [fused, sequence] : forms)
                    {
                        for (auto& target : targets)
                        {
                            SCOPED_TRACE (l.getTypeInfo().get() + std::string (" ") + std::to_string (which) + " " + r.getTypeInfo().get()
                                          + " form " + std::to_string (fused[fused.size() > 2 ? 2 : 0]) + " over " + target.getTypeInfo().get());
                            EXPECT_EQ (outcome (fused, l, r, target), outcome (sequence, l, r, target));
                        }
                    }
                }

                // A loop's step with its test, against the step then the test; the limit may be the counter.
                for (int c = 0; c < 6; ++c)
                {
                    SCOPED_TRACE (l.getTypeInfo().get() + std::string (" step ") + std::to_string (c) + " " + r.getTypeInfo().get());

                    for (const int limit : { y, x })
                        EXPECT_EQ (outcome ({ INC_JUMP_EQ_VAR_VAR + c, x, limit, 7, PUSH_VAR, x, RETURN, PUSH_CONST, marker, RETURN }, l, r, targets[0]),
                                   outcome ({ INC_VAR, x, JUMP_EQ_VAR_VAR + c, x, limit, 9, PUSH_VAR, x, RETURN, PUSH_CONST, marker, RETURN }, l, r, targets[0]));

                    EXPECT_EQ (outcome ({ INC_JUMP_EQ_VAR_CONST + c, x, right, 7, PUSH_VAR, x, RETURN, PUSH_CONST, marker, RETURN }, l, r, targets[0]),
                               outcome ({ INC_VAR, x, JUMP_EQ_VAR_CONST + c, x, right, 9, PUSH_VAR, x, RETURN, PUSH_CONST, marker, RETURN }, l, r, targets[0]));
                }
            }
        }
    }

    TEST_F (MachineTest, FusedJumpsEqualComparisonPlusJump)
    {
        // For every comparison and operand order, the five fused forms, the comparison followed
        // by 120, and the opposite comparison followed by 119 take the same branch.
        const int opposite[6] = { NE, EQ, GT, LT, GE, LE };
        const int pairs[3][2] = { { 1, 2 }, { 2, 2 }, { 3, 2 } };
        const int one = k (1), zero = k (0);

        for (int c = 0; c < 6; ++c)
        {
            for (auto& p : pairs)
            {
                SCOPED_TRACE (std::to_string (c) + ": " + std::to_string (p[0]) + " vs " + std::to_string (p[1]));
                var (x).setInt (p[0]);
                var (y).setInt (p[1]);
                const int right = k (p[1]);
                const int expected = compareInts (c, p[0], p[1]);

                // Each program: the test, then [push 0, return] and at the target [push 1, return].
                EXPECT_EQ (run ({ PUSH_VAR, x, PUSH_VAR, y, EQ + c, JUMP_NOT_ZERO, 10, PUSH_CONST, zero, RETURN, PUSH_CONST, one, RETURN }).getInt(), expected);
                EXPECT_EQ (run ({ PUSH_VAR, x, PUSH_VAR, y, opposite[c], JUMP_ZERO, 10, PUSH_CONST, zero, RETURN, PUSH_CONST, one, RETURN }).getInt(), expected);
                EXPECT_EQ (run ({ PUSH_VAR, x, PUSH_VAR, y, JUMP_EQ + c, 9, PUSH_CONST, zero, RETURN, PUSH_CONST, one, RETURN }).getInt(), expected);
                EXPECT_EQ (run ({ PUSH_VAR, x, JUMP_EQ_VAR + c, y, 8, PUSH_CONST, zero, RETURN, PUSH_CONST, one, RETURN }).getInt(), expected);
                EXPECT_EQ (run ({ PUSH_VAR, x, JUMP_EQ_CONST + c, right, 8, PUSH_CONST, zero, RETURN, PUSH_CONST, one, RETURN }).getInt(), expected);
                EXPECT_EQ (run ({ JUMP_EQ_VAR_VAR + c, x, y, 7, PUSH_CONST, zero, RETURN, PUSH_CONST, one, RETURN }).getInt(), expected);
                EXPECT_EQ (run ({ JUMP_EQ_VAR_CONST + c, x, right, 7, PUSH_CONST, zero, RETURN, PUSH_CONST, one, RETURN }).getInt(), expected);
                EXPECT_EQ (interpreter.getStackDepth(), 0);
            }
        }
    }

    TEST_F (MachineTest, InstructionsRunWithTheOneBeforeThemEqualThemApart)
    {
        // A store of the top before a jump on it, a value before a return and a pushed operator
        // result before a call run together: the same variables, value, depth or error as with a
        // NOP between them. A null extern reference stands for any.
        Variable externReference;
        externReference.setType (Variable::EXTERN_CLASS);

        const Variable operands[] = {
            makeInt ((int) 0x80000000u), makeInt (-1), makeInt (0), makeInt (0x7fffffff),
            makeLong (2), makeFloat (2.5f), makeString ("s"),
        };

        const Variable targets[] = { makeInt (9), makeString ("old"), externReference };

        // The callee adds one to its argument; the second id has no function behind it.
        const int f = root->addFunction ("f", 0);
        root->updateTables();
        const int missing = f + 0x10000;

        auto outcome = [&] (const std::vector<int>& words, const Variable& target)
        {
            var (z) = target;
            auto text = outcomeOf (words, { z });
            interpreter.getFunctionEntry (f).active = 0;
            return text;
        };

        // Each program with and without a NOP at the place given.
        auto together = [&] (const std::vector<int>& words, size_t at, const Variable& target)
        {
            std::vector<int> apart = words;
            apart.insert (apart.begin() + (long) at, NOP);
            return std::make_pair (outcome (words, target), outcome (apart, target));
        };

        const int marker = k (42), one = k (1);

        for (auto& l : operands)
        {
            for (auto& r : operands)
            {
                const int left = k (l), right = k (r);
                var (x) = l;

                for (auto& target : targets)
                {
                    SCOPED_TRACE (l.getTypeInfo().get() + std::string (" ") + r.getTypeInfo().get() + " over " + target.getTypeInfo().get());

                    // z = top, then a jump on the top against a constant: [push 0, return] or at
                    // the target [push 1, return]. The NOP version's target is one further on.
                    for (int c = 0; c < 6; ++c)
                    {
                        const std::vector<int> fused = { PUSH_CONST, marker, PUSH_CONST, left, SET_VAR_TOP, z, JUMP_EQ_CONST + c, right, 13,
                                                         PUSH_CONST, k (0), RETURN, NOP, PUSH_CONST, one, RETURN };
                        std::vector<int> apart = fused;
                        apart.insert (apart.begin() + 6, NOP);
                        apart[9] = 14;
                        EXPECT_EQ (outcome (fused, target), outcome (apart, target)) << c;
                    }

                    // A value or an operator result returned at once.
                    for (auto& words : std::vector<std::vector<int>> { { PUSH_CONST, marker, PUSH_VAR, x, RETURN },
                                                                       { PUSH_CONST, left, PUSH_CONST, right, ADD, RETURN },
                                                                       { PUSH_CONST, left, PUSH_CONST, right, MOD, RETURN },
                                                                       { PUSH_CONST, left, SUB_CONST, right, RETURN } })
                    {
                        const auto results = together (words, words.size() - 1, target);
                        EXPECT_EQ (results.first, results.second);
                    }

                    // x op k pushed as a call's argument; the callee at 10 (11 kept apart).
                    for (int which = 0; which < 5; ++which)
                    {
                        for (const int callee : { f, missing })
                        {
                            root->getFunctionAddresses()[(unsigned) f >> 16] = 10;
                            root->updateTables();
                            const std::vector<int> fused = { PUSH_MUL_VAR_CONST + which, x, right, CALL_FUNCTION, callee, POP_VAR, z, PUSH_VAR, z, RETURN,
                                                             ADD_CONST, one, RETURN };
                            const std::string first = outcome (fused, target);

                            root->getFunctionAddresses()[(unsigned) f >> 16] = 11;
                            root->updateTables();
                            std::vector<int> apart = fused;
                            apart.insert (apart.begin() + 3, NOP);
                            EXPECT_EQ (first, outcome (apart, target)) << which;
                        }
                    }
                }
            }
        }
    }

    TEST_F (MachineTest, LoopsJumpingBackToTheirTestRunItAsWritten)
    {
        // while (x <test> limit) x++; with the body's jump back to the test, for every comparison,
        // an int or a float counter, and the limit as a variable or a constant.
        for (int c = 0; c < 6; ++c)
        {
            for (const bool asFloat : { false, true })
            {
                for (const bool constLimit : { false, true })
                {
                    SCOPED_TRACE (std::to_string (c) + (asFloat ? " float" : " int") + (constLimit ? " const" : " var"));
                    const int start = 2, limit = 5;
                    int expected = start;

                    while (compareInts (c, expected, limit) != 0)
                        ++expected;

                    var (x) = asFloat ? makeFloat ((float) start) : makeInt (start);
                    var (y).setInt (limit);
                    const int test = constLimit ? JUMP_EQ_VAR_CONST + c : JUMP_EQ_VAR_VAR + c;
                    const int right = constLimit ? k (limit) : y;

                    const Variable result = run ({ JUMP, 6, INC_VAR, x, JUMP, 6, test, x, right, 2, PUSH_VAR, x, RETURN });
                    EXPECT_EQ (result.getType(), asFloat ? Variable::FLOAT : Variable::INT);
                    EXPECT_EQ (asFloat ? (int) result.getFloat() : result.getInt(), expected);
                }
            }
        }

        // A jump to a test whose operands run past the code fails as the test's own fetch does.
        EXPECT_EQ (fails ({ JUMP, 2, JUMP_EQ_VAR_CONST, x, k (1) }), "Machine::run(): bad code address 0x00000002\n");
    }

    TEST_F (MachineTest, ConditionalJumpsConvertWithTheIntConversion)
    {
        struct Case { Variable value; int jumps; const char* error; };

        const Case cases[] = {
            { makeFloat (0.5f), 1, "" },
            { makeFloat (1.5f), 0, "" },
            { makeString (""), 1, "" },
            { makeString ("text"), 0, "" },
            { makeVec3 (1, 2, 3), 0, "Variable::getIntSafe(): can't convert vec3 to int" },
        };

        for (auto& c : cases)
        {
            const int value = k (c.value);
            const std::string error = fails ({ PUSH_CONST, value, JUMP_ZERO, 7, PUSH_CONST, k (0), RETURN, PUSH_CONST, k (1), RETURN });

            if (*c.error != 0)
            {
                EXPECT_NE (error.find (c.error), std::string::npos) << error;
                continue;
            }

            EXPECT_EQ (error, "");
            EXPECT_EQ (run ({ PUSH_CONST, value, JUMP_ZERO, 7, PUSH_CONST, k (0), RETURN, PUSH_CONST, k (1), RETURN }).getInt(), c.jumps);
            EXPECT_EQ (run ({ PUSH_CONST, value, JUMP_NOT_ZERO, 7, PUSH_CONST, k (0), RETURN, PUSH_CONST, k (1), RETURN }).getInt(), 1 - c.jumps);
        }
    }

    TEST_F (MachineTest, MovesPushesPopsAndScratches)
    {
        const int seven = k (7);
        const int swizzleY = interpreter.get_swizzle ("y");
        const int vec = k (makeVec3 (1, 2, 3));

        struct Case { std::vector<int> words; Variable expected; };

        const std::vector<Case> cases = {
            { { SET_VAR_VAR, z, x, PUSH_VAR, z, RETURN },                           makeInt (13) },
            { { SET_VAR_CONST, z, seven, PUSH_VAR, z, RETURN },                     makeInt (7) },
            { { PUSH_CONST, seven, SET_VAR_TOP, z, POP, PUSH_VAR, z, RETURN },      makeInt (7) },
            { { PUSH_CONST, seven, POP_VAR, z, PUSH_VAR, z, RETURN },               makeInt (7) },
            { { PUSH_VAR, x, POP_T1, PUSH_VAR, y, POP_T2, PUSH_T1, PUSH_T2, SUB, RETURN },   makeInt (11) },
            { { PUSH_CONST, seven, POP_T0, PUSH_T0, RETURN },                       makeInt (7) },
            { { PUSH_THIS, -1, RETURN },                                            makeInt (0) },
            { { SET_VAR_CONST, z, vec, PUSH_CONST, k (1), PUSH_VAR_ELEMENT, z, RETURN },     makeFloat (2) },
            { { SET_VAR_CONST, z, vec, PUSH_VAR_SWIZZLE, z, swizzleY, RETURN },     makeFloat (2) },
            { { SET_VAR_CONST, z, vec, PUSH_CONST, seven, PUSH_CONST, k (2), POP_VAR_ELEMENT, z, PUSH_VAR, z, RETURN }, makeVec3 (1, 2, 7) },
            { { SET_VAR_CONST, z, vec, PUSH_CONST, k (makeFloat (9)), POP_VAR_SWIZZLE, z, swizzleY, PUSH_VAR, z, RETURN }, makeVec3 (1, 9, 3) },
            { { NOP, BREAKPOINT, 0, PUSH_VAR, x, RETURN },                          makeInt (13) },
        };

        for (size_t i = 0; i < cases.size(); ++i)
        {
            SCOPED_TRACE (i);
            auto& code = interpreter.getCode();
            code.clear();

            for (int w : cases[i].words)
                code.append (w);

            interpreter.getMachine()->run (0);
            EXPECT_EQ (interpreter.popStack() == cases[i].expected, 1);
            EXPECT_EQ (interpreter.getStackDepth(), 0);
        }
    }

    TEST_F (MachineTest, UnaryOperatorsAndIncrements)
    {
        struct Case { std::vector<int> words; Variable expected; };
        const int f = k (makeFloat (2.5f));

        const std::vector<Case> cases = {
            { { PUSH_VAR, x, NOT, RETURN },                     makeInt (0) },
            { { PUSH_VAR, x, COMPLEMENT, RETURN },              makeInt (~13) },
            { { PUSH_VAR, x, NEGATE, RETURN },                  makeInt (-13) },
            { { PUSH_VAR, x, INC, RETURN },                     makeInt (14) },
            { { PUSH_VAR, x, DEC, RETURN },                     makeInt (12) },
            { { PUSH_CONST, f, INC, RETURN },                   makeFloat (3.5f) },
            { { INC_VAR, y, PUSH_VAR, y, RETURN },              makeInt (3) },
            { { DEC_VAR, y, DEC_VAR, y, PUSH_VAR, y, RETURN },  makeInt (1) },
        };

        for (size_t i = 0; i < cases.size(); ++i)
        {
            SCOPED_TRACE (i);
            auto& code = interpreter.getCode();
            code.clear();

            for (int w : cases[i].words)
                code.append (w);

            interpreter.getMachine()->run (0);
            EXPECT_EQ (interpreter.popStack() == cases[i].expected, 1);
        }

        const int v = k (makeVec3 (1, 2, 3));
        EXPECT_EQ (fails ({ PUSH_CONST, v, INC, RETURN }), "Variable::inc(): bad operand\n");
        EXPECT_EQ (fails ({ PUSH_CONST, v, DEC, RETURN }), "Variable::dec(): bad operand\n");
        EXPECT_EQ (fails ({ SET_VAR_CONST, z, v, LOOP_VAR, z, x, -1, 0, PUSH_VAR, z, RETURN }), "Variable::inc(): bad operand\n");
    }

    TEST_F (MachineTest, LoopsSwitchesAndCalls)
    {
        const int zero = k (0), ten = k (10);

        // z = 0; i(y) from 2 while < 10 step 1: z += i.
        EXPECT_EQ (run ({ SET_VAR_CONST, z, zero, PUSH_VAR, z, ADD_VAR, y, POP_VAR, z, LOOP_CONST, y, ten, -1, 3, PUSH_VAR, z, RETURN }).getInt(),
                   2 + 3 + 4 + 5 + 6 + 7 + 8 + 9);

        // Step by a variable, limit a variable: x = 13, y from 0 step 4 -> 0, 4, 8, 12.
        var (y).setInt (0);
        const int step = root->addVariable (Variable::INT, -1, "step");
        var (step).setInt (4);
        EXPECT_EQ (run ({ SET_VAR_CONST, z, zero, PUSH_VAR, z, ADD_VAR, y, POP_VAR, z, LOOP_VAR, y, x, step, 3, PUSH_VAR, z, RETURN }).getInt(), 24);

        // A switch on 2.9 takes case 2; a value without a case goes to the default address.
        root->getCases()[2] = 7;
        const int sw = root->getIndex();
        var (z).setFloat (2.9f);
        EXPECT_EQ (run ({ SWITCH, sw, z, 10, PUSH_CONST, zero, RETURN, PUSH_CONST, k (20), RETURN, PUSH_CONST, k (30), RETURN }).getInt(), 20);
        var (z).setInt (5);
        EXPECT_EQ (run ({ SWITCH, sw, z, 10, PUSH_CONST, zero, RETURN, PUSH_CONST, k (20), RETURN, PUSH_CONST, k (30), RETURN }).getInt(), 30);

        // A call of an address comes back after its operand; the callee's result stays on top.
        EXPECT_EQ (run ({ CALL_ADDRESS, 5, ADD_CONST, k (1), RETURN, PUSH_CONST, ten, RETURN }).getInt(), 11);

        // A call of a function by id, through its namespace's address table.
        const int f = root->addFunction ("f", 0);
        root->getFunctionAddresses()[(unsigned) f >> 16] = 6;
        root->updateTables();
        EXPECT_EQ (run ({ CALL_FUNCTION, f, ADD_CONST, k (1), RETURN, NOP, PUSH_CONST, ten, RETURN }).getInt(), 11);
        EXPECT_EQ (interpreter.getFunctionEntry (f).active, 0);
    }

    TEST_F (MachineTest, LocalsSaveFollowsTheTreeAsItIsNow)
    {
        // A body's saved locals cover its whole tree in order, values then arrays per
        // namespace; a variable, array or block added after a save is saved from then on.
        auto* body = new NameSpace (root, "body");
        auto* block = new NameSpace (body, "block");
        const int p = body->addVariable (Variable::INT, -1, "p");
        ValueStack& stack = interpreter.getStack();

        auto saveAndRestore = [&] (std::vector<int> expected)
        {
            body->saveLocals (stack);
            ASSERT_EQ (stack.depth, (int) expected.size());

            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ (stack.values[i].getInt(), expected[i]) << i;

            // The variables change while saved and come back as they were.
            var (p).setInt (-5);
            body->restoreLocals (stack);
            EXPECT_EQ (stack.depth, 0);
            EXPECT_EQ (var (p).getInt(), expected[0]);
        };

        var (p).setInt (1);
        saveAndRestore ({ 1 });

        const int q = block->addVariable (Variable::INT, -1, "q");
        var (q).setInt (2);
        saveAndRestore ({ 1, 2 });

        auto* inner = new NameSpace (block, "inner");
        const int list = inner->addArray (Variable::INT, -1, "list");
        const int r = body->addVariable (Variable::INT, -1, "r");
        var (r).setInt (3);
        const int handle = interpreter.getArrayHandles()[list & 0xffff][(unsigned) list >> 16];
        saveAndRestore ({ 1, 3, 2, handle });
        EXPECT_EQ (var (q).getInt(), 2);
        EXPECT_EQ (var (r).getInt(), 3);
    }

    TEST_F (MachineTest, ArraysByIdAndElement)
    {
        const int three = k (3), one = k (1), seven = k (7);

        // Construct a vector of 3, store 7 at [1], read it back by constant, variable and stack index.
        EXPECT_EQ (run ({ PUSH_CONST, three, ARRAY_CONSTRUCT, a, PUSH_CONST, seven, POP_ARRAY_CONST, a, one, PUSH_ARRAY_CONST, a, one, RETURN }).getInt(), 7);
        var (z).setInt (1);
        EXPECT_EQ (run ({ PUSH_ARRAY_VAR, a, z, RETURN }).getInt(), 7);
        EXPECT_EQ (run ({ PUSH_CONST, one, PUSH_ARRAY, a, RETURN }).getInt(), 7);

        // foreach sums the elements: z = 0; foreach y in a: z += y.
        EXPECT_EQ (run ({ SET_VAR_CONST, z, k (0), FOREACH_INIT, a, y, 14, PUSH_VAR, z, ADD_VAR, y, POP_VAR, z, FOREACH_STEP, a, y, 7, PUSH_VAR, z, RETURN }).getInt(), 7);

        // The id travels as an int; an id that names no array is refused where it is used.
        const int id = run ({ PUSH_ARRAY_ID, a, RETURN }).getInt();
        EXPECT_NE (interpreter.getArray (id), nullptr);
        EXPECT_EQ (fails ({ PUSH_CONST, k (99), POP_ARRAY_ID, a, PUSH_ARRAY_CONST, a, one, RETURN }), "Machine::run(): bad array id 99\n");
        EXPECT_EQ (fails ({ PUSH_CONST, k (-5), POP_ARRAY_ID, a, PUSH_CONST, one, ARRAY_CONSTRUCT, a, PUSH_CONST, one, RETURN }), "Machine::run(): bad array id -5\n");

        // A size past the cap is refused before anything is allocated.
        EXPECT_EQ (fails ({ PUSH_CONST, k (id), POP_ARRAY_ID, a, PUSH_CONST, k (1 << 25), ARRAY_CONSTRUCT, a, PUSH_CONST, one, RETURN }), "UserArray::constructor(): bad array size 33554432");

        // Values pushed for an append statement are appended with it, as with a NOP between;
        // text and the growth of a full vector go through the append method.
        auto appended = [&] (bool apart)
        {
            std::vector<int> words = { PUSH_CONST, k (0), ARRAY_CONSTRUCT, a, PUSH_CONST, k (42) };

            for (const std::vector<int>& push : { std::vector<int> { PUSH_MUL_VAR_CONST + 2, x, seven }, { PUSH_VAR, x },
                                                  { PUSH_CONST, k (makeString ("t")) }, { PUSH_MUL_VAR_CONST + 4, x, one } })
            {
                for (int repeat = 0; repeat < 3; ++repeat)
                {
                    words.insert (words.end(), push.begin(), push.end());

                    if (apart)
                        words.push_back (NOP);

                    words.insert (words.end(), { ARRAY_FUNCTION_DROP, a, 4 });
                }
            }

            words.push_back (RETURN);
            auto& code = interpreter.getCode();
            code.clear();

            for (int w : words)
                code.append (w);

            interpreter.getMachine()->run (0);
            const Variable top = interpreter.popStack();
            std::string elements = std::to_string (interpreter.getStackDepth()) + " " + top.getTypeInfo().get() + ":";
            UserArray* array = interpreter.getArray (run ({ PUSH_ARRAY_ID, a, RETURN }).getInt());

            for (int i = 0; array != nullptr && i < array->size(); ++i)
                elements += std::string (" ") + run ({ PUSH_CONST, k (i), PUSH_ARRAY, a, RETURN }).getTypeInfo().get();

            return elements;
        };

        EXPECT_EQ (appended (false), appended (true));
        EXPECT_EQ (appended (false), "0 int: 42: int: 6 int: 6 int: 6 int: 13 int: 13 int: 13 string: \"t\" string: \"t\" string: \"t\" int: 12 int: 12 int: 12");
    }

    TEST_F (MachineTest, ExternVariablesAndFunctions)
    {
        interpreter.addExternVariable ("live", new ExternVariable<float> (&liveValue));
        interpreter.addExternFunction ("twice", makeExternFunction (&twice));
        const int e = interpreter.get_extern_variable ("live");
        const int f = interpreter.get_extern_function ("twice", 1);

        liveValue = 1.5f;
        EXPECT_FLOAT_EQ (run ({ PUSH_EXTERN, e, RETURN }).getFloat(), 1.5f);
        liveValue = 4.0f;
        EXPECT_FLOAT_EQ (run ({ SET_VAR_EXTERN, z, e, PUSH_VAR, z, RETURN }).getFloat(), 4.0f);
        EXPECT_EQ (run ({ PUSH_CONST, k (21), CALL_EXTERN, f, RETURN }).getInt(), 42);
        EXPECT_EQ (run ({ PUSH_CONST, k (21), CALL_EXTERN_DROP, f, PUSH_VAR, x, RETURN }).getInt(), 13);

        // Operations that pop their own operands find them there first.
        EXPECT_EQ (fails ({ CALL_EXTERN, f, RETURN }), "Machine::run(): stack underflow\n");
        EXPECT_EQ (fails ({ PUSH_CONST, k (1), PUSH_ARRAY_ELEMENT, a, RETURN }), "Machine::run(): stack underflow\n");
        EXPECT_EQ (fails ({ PUSH_CONST, k (1), POP_ARRAY_ELEMENT, a, RETURN }), "Machine::run(): stack underflow\n");
        EXPECT_EQ (fails ({ ARRAY_FUNCTION, a, 4, RETURN }), "Machine::run(): stack underflow\n");
    }

    TEST_F (MachineTest, RunLoopErrors)
    {
        const int five = k (5);

        struct Case { std::vector<int> words; const char* error; };

        const std::vector<Case> cases = {
            { { NOP, NOP, 1000 },                           "Machine::run(): unknown opcode 0x3e8 at 0x00000002 address\n" },
            { { -1 },                                       "Machine::run(): unknown opcode 0xffffffff at 0x00000000 address\n" },
            { { PUSH_CONST, five, CLASS_ENTER, 0 },         "Machine::run(): \"int: 5\" is not a user class\n" },
            { { PUSH_CONST, five, CLASS_LEAVE, 0 },         "Machine::run(): \"int: 5\" is not a user class\n" },
            { { PUSH_CONST, five, EXTERN_CALL, 0, 0 },      "Machine::run(): \"int: 5\" is not an extern class\n" },
            { { PUSH_CONST, five, DELETE_OBJECT },          "Machine::do_callcd(): \"int: 5\" is not a suitable class\n" },
            { { PUSH_CONST, five, CALL_DYNAMIC, 0, 0 },     "Interpreter::getFunctionEntry(): bad function id 4\n" },
            { { PUSH_CONST, k (0), CALL_DYNAMIC, 0, 0 },    "Machine::do_callfd(): bad function id 0\n" },
            { { CALL_FUNCTION, 12345 },                     "Interpreter::getFunctionEntry(): bad function id 12345\n" },
            { { CALL_FUNCTION, -1 },                        "Interpreter::getFunctionEntry(): bad function id -1\n" },
            { { PUSH_CONST, five, PUSH_CONST, five, CLASS_CALL, 0, 0, 1 }, "Machine::do_callucf(): \"int: 5\" is not a user class\n" },
            { { PUSH_CONST, k (makeFloat (1)), CALL_DYNAMIC, 0, 0 }, "Variable::getStringSafe(): can't convert float to string" },
            { { PUSH_CONST, k (makeString ("nowhere")), GOTO_DYNAMIC }, "Machine::do_gotod(): can't find \"nowhere\" label\n" },
            { { JUMP, 1000 },                               "Machine::run(): bad code address 0x000003e8\n" },
            { { POP },                                      "Machine::run(): stack underflow\n" },
        };

        for (size_t i = 0; i < cases.size(); ++i)
        {
            SCOPED_TRACE (i);
            auto& code = interpreter.getCode();
            code.clear();

            for (int w : cases[i].words)
                code.append (w);

            EXPECT_EQ (scriptError ([&] { interpreter.getMachine()->run (0); }), cases[i].error);
            interpreter.getStack().depth = 0;
        }

        // Deleting int 0 does nothing.
        EXPECT_EQ (run ({ PUSH_CONST, k (0), DELETE_OBJECT, PUSH_CONST, five, RETURN }).getInt(), 5);
    }

    TEST_F (MachineTest, BoundsRaiseErrorsAndTheNextRunWorks)
    {
        const int five = k (5);

        EXPECT_EQ (fails ({ PUSH_CONST, five, JUMP, 0 }), "Machine::run(): value stack is full (2048 values)\n");
        EXPECT_EQ (fails ({ CALL_ADDRESS, 0 }), "Machine::run(): call stack is full (1024 frames)\n");
        EXPECT_EQ (run ({ PUSH_CONST, five, RETURN }).getInt(), 5);
        EXPECT_EQ (interpreter.getStackDepth(), 0);
    }
}
