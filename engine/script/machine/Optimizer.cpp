#include "engine/script/machine/Optimizer.h"

#include "engine/script/ExternFunctionBase.h"
#include "engine/script/Interpreter.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/Opcodes.h"
#include "engine/script/machine/UserClass.h"
#include "engine/script/machine/Variable.h"

#include <vector>

namespace kvn
{
    using namespace op;

    namespace
    {
        const char* const foldableNames[] = {
            "int", "long", "float", "double", "vec3", "vec4", "dvec3", "dvec4", "ivec3", "ivec4", "mat4", "dmat4",
            "quat", "string", "typeid", "typeof", "sign", "ceil", "floor", "frac", "sqrt", "rcp", "rsqrt", "exp",
            "log", "log10", "sin", "cos", "tan", "asin", "acos", "atan", "atan2", "pow", "abs", "min", "max",
            "clamp", "saturate", "lerp", "compare", "length", "length2", "normalize", "dot", "dot3", "cross",
            "reflect", "orthonormalize", "rotation", "transpose", "transpose3", "inverse", "inverse4", "translate",
            "rotate", "rotateX", "rotateY", "rotateZ", "scale", "ortho", "frustum", "perspective", "setTo", "lookAt",
            "cubeTransform"
        };

        /** The operand (1-based) that holds a code address; 0 for none. */
        int targetOperand (int opcode) noexcept
        {
            if (opcode == CALL_ADDRESS || (opcode >= JUMP && opcode <= JUMP_EQ + 5))
                return 1;

            if (opcode >= JUMP_EQ_VAR && opcode <= JUMP_EQ_CONST + 5)
                return 2;

            if ((opcode >= JUMP_EQ_VAR_VAR && opcode <= JUMP_EQ_VAR_CONST + 5) || opcode == SWITCH || (opcode >= FOREACH_INIT && opcode <= FOREACH_KEY_STEP))
                return 3;

            if (opcode == LOOP_VAR || opcode == LOOP_CONST)
                return 4;

            if (opcode >= INC_JUMP_EQ_VAR_CONST && opcode <= INC_JUMP_EQ_VAR_VAR + 5)
                return 3;

            return 0;
        }

        bool isStackBinary (int o) noexcept
        {
            return (o >= MUL && o <= SUB) || o == SHL || o == SHR || (o >= AND && o <= OR) || (o >= EQ && o <= GT);
        }

        /** The stack form of a constant-operand opcode. */
        int stackFormOfConst (int o) noexcept
        {
            if (o >= MUL_CONST && o <= SUB_CONST)   return o - 10;
            if (o == SHL_CONST || o == SHR_CONST)   return o - 4;
            if (o >= AND_CONST && o <= OR_CONST)    return o - 6;
            if (o >= EQ_CONST && o <= GT_CONST)     return o - 12;
            return -1;
        }

        /** The variable form of a stack opcode; the constant form is the variable form + its distance. */
        int varForm (int o) noexcept
        {
            if (o >= MUL && o <= SUB)       return o + 5;
            if (o == SHL || o == SHR)       return o + 2;
            if (o >= AND && o <= OR)        return o + 3;
            if (o >= EQ && o <= GT)         return o + 6;
            return -1;
        }

        int constForm (int o) noexcept
        {
            if (o >= MUL && o <= SUB)       return o + 10;
            if (o == SHL || o == SHR)       return o + 4;
            if (o >= AND && o <= OR)        return o + 6;
            if (o >= EQ && o <= GT)         return o + 12;
            return -1;
        }

        void applyBinary (int o, Variable& a, const Variable& b)
        {
            switch (o)
            {
                case MUL: a.mul (b); break;
                case DIV: a.div (b); break;
                case MOD: a.mod (b); break;
                case ADD: a.add (b); break;
                case SUB: a.sub (b); break;
                case SHL: a.shl (b); break;
                case SHR: a.shr (b); break;
                case AND: a.band (b); break;
                case XOR: a.bxor (b); break;
                case OR:  a.bor (b); break;
                case EQ:  a.setInt (a == b); break;
                case NE:  a.setInt (a != b); break;
                case LE:  a.setInt (a <= b); break;
                case GE:  a.setInt (a >= b); break;
                case LT:  a.setInt (a < b); break;
                case GT:  a.setInt (a > b); break;
                default:  throwScriptError ("Optimizer::optimize_math(): unknown opcode 0x%02x in binary math optimizator", o);
            }
        }

        /** Inverse of a conditional jump; -1 when it has none here. */
        int inverseJump (int o) noexcept
        {
            switch (o)
            {
                case JUMP_ZERO:         return JUMP_NOT_ZERO;
                case JUMP_NOT_ZERO:     return JUMP_ZERO;
                default: break;
            }

            static const int pairs[6] = { 1, 0, 5, 4, 3, 2 };   // ==/!=, <=/>, >=/<

            if (o >= JUMP_EQ && o <= JUMP_EQ + 5)               return JUMP_EQ + pairs[o - JUMP_EQ];
            if (o >= JUMP_EQ_VAR && o <= JUMP_EQ_VAR + 5)       return JUMP_EQ_VAR + pairs[o - JUMP_EQ_VAR];
            if (o >= JUMP_EQ_CONST && o <= JUMP_EQ_CONST + 5)   return JUMP_EQ_CONST + pairs[o - JUMP_EQ_CONST];
            return -1;
        }

        /** The compare-and-jump that jumps when the comparison fails (jump if false after it). */
        int jumpIfFalse (int comparison) noexcept
        {
            static const int opposite[6] = { 1, 0, 5, 4, 3, 2 };

            if (comparison >= EQ && comparison <= GT)               return JUMP_EQ + opposite[comparison - EQ];
            if (comparison >= EQ_VAR && comparison <= GT_VAR)       return JUMP_EQ_VAR + opposite[comparison - EQ_VAR];
            if (comparison >= EQ_CONST && comparison <= GT_CONST)   return JUMP_EQ_CONST + opposite[comparison - EQ_CONST];
            return -1;
        }

        int jumpIfTrue (int comparison) noexcept
        {
            if (comparison >= EQ && comparison <= GT)               return JUMP_EQ + (comparison - EQ);
            if (comparison >= EQ_VAR && comparison <= GT_VAR)       return JUMP_EQ_VAR + (comparison - EQ_VAR);
            if (comparison >= EQ_CONST && comparison <= GT_CONST)   return JUMP_EQ_CONST + (comparison - EQ_CONST);
            return -1;
        }
    }

    //==============================================================================
    int Optimizer::addConstant (const Variable& v)
    {
        auto& pool = interpreter->getConstants();
        pool.append (v);
        return pool.size() - 1;
    }

    void Optimizer::clear (int from, int count)
    {
        auto& code = interpreter->getCode();

        for (int i = 0; i < count && from + i < code.size(); ++i)
            code[from + i] = NOP;
    }

    Optimizer::Targets Optimizer::findTargets (int start) const
    {
        Targets targets;
        auto& code = interpreter->getCode();
        auto& spaces = interpreter->getNameSpaces();

        for (int pc = start; pc < code.size(); pc += getInstructionSize (code[pc]))
        {
            const int opcode = code[pc];
            const int t = targetOperand (opcode);

            if (t > 0)
                targets.insert (code[pc + t]);

            if (opcode == SWITCH && code[pc + 1] >= 0 && code[pc + 1] < spaces.size() && spaces[code[pc + 1]] != nullptr)
                for (auto& e : spaces[code[pc + 1]]->getCases())
                    targets.insert (e.value);
        }

        for (auto& e : interpreter->getLabels())
            targets.insert (e.value);

        return targets;
    }

    void Optimizer::optimize (int start)
    {
        auto& code = interpreter->getCode();

        for (int pc = start; pc < code.size(); pc += getInstructionSize (code[pc]))
            if (getInstructionSize (code[pc]) < 0 || pc + getInstructionSize (code[pc]) > code.size())
                throwScriptError ("Optimizer::optimize(): bad instruction at %d\n", pc);

        foldable.clear();

        for (const char* name : foldableNames)
            foldable.insert (name);

        for (int pass = 0; pass < 4; ++pass)
        {
            const Targets targets = findTargets (start);
            optimize_math (start, targets);
            optimize_code (start, targets);

            if (pass == 3)
                for (auto* ns : interpreter->getNameSpaces())
                    if (ns != nullptr)
                        for (auto& f : ns->getFunctions())
                            if (f.start >= start && f.end > f.start)
                                optimize_forward (f.start, f.end);

            remove_nops (start);
        }

        // The fused forms last, when the pairs they are made of have settled.
        optimize_fuse (start, findTargets (start));
        remove_nops (start);
    }

    //==============================================================================
    void Optimizer::optimize_math (int start, const Targets& targets)
    {
        auto& code = interpreter->getCode();
        auto& constants = interpreter->getConstants();
        std::vector<int> pushes;
        auto isTarget = [&targets] (int a) { return targets.count (a) != 0; };

        for (int pc = start, next = start; pc < code.size(); pc = next)
        {
            const int o = code[pc];
            next = pc + getInstructionSize (o);

            if (o == NOP)
                continue;

            if (o == PUSH_CONST)
            {
                if ((int) pushes.size() >= maxPushes)
                    pushes.erase (pushes.begin());

                pushes.push_back (pc);
                continue;
            }

            const int n = (int) pushes.size();

            if (o == CALL_EXTERN)
            {
                const auto& entry = interpreter->getExternFunctionEntry (code[pc + 1]);
                const int k = entry.function->getNumArgs();
                bool fold = k >= 1 && n >= k && foldable.count (entry.name.get()) != 0 && ! isTarget (pc);

                for (int i = n - k + 1; fold && i < n; ++i)
                    fold = ! isTarget (pushes[(size_t) i]);

                if (! fold)
                {
                    pushes.clear();
                    continue;
                }

                ValueStack& stack = interpreter->getStack();
                const int depth = stack.depth;
                stack.reserve (k + 8);

                for (int i = n - k; i < n; ++i)
                    stack.push() = constants[code[pushes[(size_t) i] + 1]];

                entry.function->run (stack);
                const Variable result (stack.pop());
                stack.depth = depth;

                const int first = pushes[(size_t) (n - k)];
                code[first + 1] = addConstant (result);

                for (int i = n - k + 1; i < n; ++i)
                    clear (pushes[(size_t) i], 2);

                clear (pc, 2);
                pushes.resize ((size_t) (n - k));
                pushes.push_back (first);
                continue;
            }

            if (o >= NOT && o <= DEC)
            {
                if (n == 0 || isTarget (pc))
                {
                    pushes.clear();
                    continue;
                }

                Variable v (constants[code[pushes.back() + 1]]);

                switch (o)
                {
                    case NOT:           v.inv(); break;
                    case COMPLEMENT:    v.one(); break;
                    case NEGATE:        v.mul (Variable (-1)); break;
                    case INC:           v.add (Variable (1)); break;
                    case DEC:           v.sub (Variable (1)); break;
                    default:            throwScriptError ("Optimizer::optimize_math(): unknown opcode 0x%02x in unary math optimizator", o);
                }

                code[pushes.back() + 1] = addConstant (v);
                clear (pc, 1);
                continue;
            }

            if (isStackBinary (o))
            {
                if (n < 2 || isTarget (pushes.back()) || isTarget (pc))
                {
                    pushes.clear();
                    continue;
                }

                Variable a (constants[code[pushes[(size_t) n - 2] + 1]]);
                applyBinary (o, a, constants[code[pushes.back() + 1]]);
                code[pushes[(size_t) n - 2] + 1] = addConstant (a);
                clear (pushes.back(), 2);
                clear (pc, 1);
                pushes.pop_back();
                continue;
            }

            if (stackFormOfConst (o) >= 0)
            {
                if (n == 0 || isTarget (pc))
                {
                    pushes.clear();
                    continue;
                }

                Variable a (constants[code[pushes.back() + 1]]);
                applyBinary (stackFormOfConst (o), a, constants[code[pc + 1]]);
                code[pushes.back() + 1] = addConstant (a);
                clear (pc, 2);
                continue;
            }

            if ((o == JUMP_ZERO || o == JUMP_NOT_ZERO) && n > 0 && ! isTarget (pc))
            {
                const int push = pushes.back();
                const int value = constants[code[push + 1]].getIntSafe();
                const bool taken = o == JUMP_ZERO ? value == 0 : value != 0;

                if (taken)
                {
                    code[push] = JUMP;
                    code[push + 1] = code[pc + 1];
                }
                else
                {
                    clear (push, 2);
                }

                clear (pc, 2);
            }

            pushes.clear();
        }
    }

    //==============================================================================
    const int* Optimizer::functionBody (int functionId, int& numArgs, int& available) const
    {
        auto& spaces = interpreter->getNameSpaces();
        const int index = functionId & 0xffff, slot = (functionId >> 16) & 0xffff;

        if (functionId < 0 || index >= spaces.size() || spaces[index] == nullptr || slot >= spaces[index]->getFunctions().size())
            return nullptr;

        auto& f = spaces[index]->getFunctions()[slot];
        auto& code = interpreter->getCode();

        if (f.start < 0 || f.start >= code.size())
            return nullptr;

        numArgs = f.arguments.size();
        available = code.size() - f.start;
        return code.get() + f.start;
    }

    void Optimizer::optimize_code (int start, const Targets& targets)
    {
        auto& code = interpreter->getCode();
        auto isFree = [&targets] (int a) { return targets.count (a) == 0; };
        int p = -1;

        // Matches the call patterns of a plain or direct method call at pc with the function id.
        auto inlineCall = [&] (int pc, int function, int size) -> bool
        {
            int k = 0, avail = 0;
            const int* b = functionBody (function, k, avail);

            if (b == nullptr)
                return false;

            const int next = pc + size;
            const bool droppedAfter = next < code.size() && code[next] == POP && isFree (next);

            if (k == 0 && avail >= 3 && (b[0] == PUSH_VAR || b[0] == PUSH_CONST) && b[2] == RETURN)
            {
                code[pc] = b[0];
                code[pc + 1] = b[1];
                clear (pc + 2, size - 2);
                return true;
            }

            if (k == 1 && avail >= 5 && b[0] == SET_VAR_TOP && b[2] == PUSH_ARRAY && b[4] == RETURN)
            {
                code[pc] = PUSH_ARRAY;
                code[pc + 1] = b[3];
                clear (pc + 2, size - 2);
                return true;
            }

            if (k == 1 && droppedAfter && avail >= 7 && b[0] == SET_VAR_TOP && b[2] == POP_VAR && b[4] == PUSH_CONST && b[6] == RETURN)
            {
                code[pc] = POP_VAR;
                code[pc + 1] = b[3];
                clear (pc + 2, size - 2);
                clear (next, 1);
                return true;
            }

            if (k == 2 && droppedAfter && avail >= 10 && b[0] == POP_VAR && b[2] == SET_VAR_TOP && b[4] == POP_ARRAY_VAR
                 && b[6] == b[1] && b[7] == PUSH_CONST && b[9] == RETURN)
            {
                code[pc] = POP_ARRAY;
                code[pc + 1] = b[5];
                clear (pc + 2, size - 2);
                clear (next, 1);
                return true;
            }

            return false;
        };

        auto inherited = [this] (int classId)
        {
            UserClass* c = interpreter->getUserClass (classId);
            return c == nullptr || c->isInherited() != 0;
        };

        for (int pc = start, next = start; pc < code.size(); pc = next)
        {
            const int o = code[pc];
            const int po = p >= 0 ? code[p] : -1;
            next = pc + getInstructionSize (o);
            const bool free = isFree (pc);
            bool rewritten = false;

            if (o == NOP)
            {
                p = -1;
                continue;
            }

            if (o == PUSH_VAR && po == POP_VAR && code[p + 1] == code[pc + 1] && free)
            {
                code[p] = SET_VAR_TOP;
                clear (pc, 2);
                rewritten = true;
            }
            else if ((o == PUSH_ARRAY || o == POP_ARRAY) && (po == PUSH_VAR || po == PUSH_CONST) && free)
            {
                const int operand = code[p + 1], a = code[pc + 1];
                code[p] = o == PUSH_ARRAY ? (po == PUSH_VAR ? PUSH_ARRAY_VAR : PUSH_ARRAY_CONST)
                                          : (po == PUSH_VAR ? POP_ARRAY_VAR : POP_ARRAY_CONST);
                code[p + 1] = a;
                code[p + 2] = operand;
                clear (p + 3, 1);
                rewritten = true;
            }
            else if (o == POP && free && po == SET_VAR_TOP)
            {
                code[p] = POP_VAR;
                clear (pc, 1);
                rewritten = true;
            }
            else if (o == POP && free && (po == PUSH_VAR || po == PUSH_CONST))
            {
                clear (p, 2);
                clear (pc, 1);
                rewritten = true;
            }
            else if (o == POP && free && (po == CALL_EXTERN || po == ARRAY_FUNCTION))
            {
                code[p] = po == CALL_EXTERN ? CALL_EXTERN_DROP : ARRAY_FUNCTION_DROP;
                clear (pc, 1);
                rewritten = true;
            }
            else if (o == POP_VAR && (po == PUSH_VAR || po == PUSH_CONST || po == PUSH_EXTERN) && free)
            {
                const int source = code[p + 1], d = code[pc + 1];
                code[p] = po == PUSH_VAR ? SET_VAR_VAR : (po == PUSH_CONST ? SET_VAR_CONST : SET_VAR_EXTERN);
                code[p + 1] = d;
                code[p + 2] = source;
                clear (p + 3, 1);
                rewritten = true;
            }
            else if (isStackBinary (o) && (po == PUSH_VAR || po == PUSH_CONST) && free)
            {
                code[p] = po == PUSH_VAR ? varForm (o) : constForm (o);
                clear (pc, 1);
                rewritten = true;
            }
            else if (o == CALL_FUNCTION && free)
            {
                rewritten = inlineCall (pc, code[pc + 1], 2);
            }
            else if (o == CLASS_CALL && free)
            {
                int k = 0, avail = 0;
                const int* b = functionBody (code[pc + 2], k, avail);
                const int next = pc + 4;
                const int after = next < code.size() ? code[next] : -1;
                auto& spaces = interpreter->getNameSpaces();
                const int declaring = spaces[code[pc + 2] & 0xffff]->getOwningClass();

                if (b != nullptr && k == 0 && avail >= 3 && b[2] == RETURN && next + 1 < code.size() && isFree (next))
                {
                    if (after == CLASS_LEAVE_DROP && (b[0] == PUSH_VAR || b[0] == PUSH_CONST))
                    {
                        code[pc] = POP;
                        clear (pc + 1, 3 + 2);
                        rewritten = true;
                    }
                    else if (after == CLASS_LEAVE_VALUE && b[0] == PUSH_VAR && declaring != -1)
                    {
                        const int x = b[1];
                        code[pc] = CLASS_MEMBER;
                        code[pc + 1] = declaring;
                        code[pc + 2] = x;
                        clear (pc + 3, 1 + 2);
                        rewritten = true;
                    }
                    else if (after == CLASS_LEAVE_VALUE && b[0] == PUSH_CONST)
                    {
                        const int n = b[1];
                        code[pc] = POP;
                        code[pc + 1] = PUSH_CONST;
                        code[pc + 2] = n;
                        clear (pc + 3, 1 + 2);
                        rewritten = true;
                    }
                }
            }
            else if (o == CLASS_CALL_VIRTUAL && ! inherited (code[pc + 1]))
            {
                code[pc] = CLASS_CALL;
                rewritten = true;
            }
            else if (o == CLASS_CALL_THIS && free)
            {
                rewritten = inlineCall (pc, code[pc + 2], 3);
            }
            else if (o == CLASS_CALL_THIS_VIRTUAL && ! inherited (code[pc + 1]))
            {
                code[pc] = CLASS_CALL_THIS;
                rewritten = true;
            }
            else if (o == JUMP)
            {
                const int target = targetOperand (po);

                if (free && po >= JUMP_ZERO && po <= JUMP_EQ_CONST + 5 && code[p + target] == pc + 2)
                {
                    code[p] = inverseJump (po);
                    code[p + target] = code[pc + 1];
                    clear (pc, 2);
                    rewritten = true;
                }
                else
                {
                    const int l = code[pc + 1];

                    if (l >= 0 && l + 1 < code.size() && code[l] == JUMP && l != pc)
                        code[pc + 1] = code[l + 1];
                }
            }
            else if ((o == JUMP_ZERO || o == JUMP_NOT_ZERO) && free && (po == NOT || (po >= EQ && po <= GT_CONST)))
            {
                const int l = code[pc + 1];

                if (po == NOT)
                {
                    code[p] = o == JUMP_ZERO ? JUMP_NOT_ZERO : JUMP_ZERO;
                    code[p + 1] = l;
                    clear (p + 2, 1);
                }
                else if (po <= GT)
                {
                    code[p] = o == JUMP_ZERO ? jumpIfFalse (po) : jumpIfTrue (po);
                    code[p + 1] = l;
                    clear (p + 2, 1);
                }
                else
                {
                    code[p] = o == JUMP_ZERO ? jumpIfFalse (po) : jumpIfTrue (po);
                    code[p + 2] = l;
                    clear (p + 3, 1);
                }

                rewritten = true;
            }
            else if (o >= JUMP_EQ && o <= JUMP_EQ + 5 && (po == PUSH_VAR || po == PUSH_CONST) && free)
            {
                const int l = code[pc + 1];
                code[p] = (po == PUSH_VAR ? JUMP_EQ_VAR : JUMP_EQ_CONST) + (o - JUMP_EQ);
                code[p + 2] = l;
                clear (p + 3, 1);
                rewritten = true;
            }
            else if (o >= JUMP_EQ_VAR && o <= JUMP_EQ_VAR + 5 && (po == PUSH_VAR || po == PUSH_CONST) && free)
            {
                static const int mirrored[6] = { 0, 1, 3, 2, 5, 4 };
                const int left = code[p + 1], w = code[pc + 1], l = code[pc + 2];
                const int c = o - JUMP_EQ_VAR;

                if (po == PUSH_VAR)
                {
                    code[p] = JUMP_EQ_VAR_VAR + c;
                    code[p + 1] = left;
                    code[p + 2] = w;
                }
                else
                {
                    code[p] = JUMP_EQ_VAR_CONST + mirrored[c];
                    code[p + 1] = w;
                    code[p + 2] = left;
                }

                code[p + 3] = l;
                clear (p + 4, 1);
                rewritten = true;
            }
            else if (o >= JUMP_EQ_CONST && o <= JUMP_EQ_CONST + 5 && po == PUSH_VAR && free)
            {
                const int v = code[p + 1], k = code[pc + 1], l = code[pc + 2];
                code[p] = JUMP_EQ_VAR_CONST + (o - JUMP_EQ_CONST);
                code[p + 1] = v;
                code[p + 2] = k;
                code[p + 3] = l;
                clear (p + 4, 1);
                rewritten = true;
            }

            p = rewritten ? -1 : pc;
        }
    }

    //==============================================================================
    void Optimizer::optimize_fuse (int start, const Targets& targets)
    {
        auto& code = interpreter->getCode();
        const int size = code.size();
        auto isFree = [&targets] (int a) { return targets.count (a) == 0; };
        auto at = [&] (int a) { return a >= 0 && a < size ? code[a] : -1; };
        auto isArithmeticConst = [] (int o) { return o >= MUL_CONST && o <= SUB_CONST; };
        auto isArithmeticVar = [] (int o) { return o >= MUL_VAR && o <= SUB_VAR; };

        for (int pc = start, next = start; pc < size; pc = next)
        {
            const int o = code[pc];
            next = pc + getInstructionSize (o);
            const int n1 = next, o1 = at (n1);
            const int n2 = o1 >= 0 ? n1 + getInstructionSize (o1) : -1, o2 = at (n2);

            if (o == PUSH_VAR && (isArithmeticConst (o1) || isArithmeticVar (o1)) && o2 == POP_VAR && code[n2 + 1] == code[pc + 1]
                 && isFree (n1) && isFree (n2))
            {
                // x = x op y keeps its push, which appends text in place: the operator and the store fuse.
                const int operand = code[n1 + 1], d = code[n2 + 1];
                code[n1] = isArithmeticConst (o1) ? MUL_CONST_POP_VAR + (o1 - MUL_CONST) : MUL_VAR_POP_VAR + (o1 - MUL_VAR);
                code[n1 + 1] = operand;
                code[n1 + 2] = d;
                clear (n1 + 3, 1);
                next = n2 + 2;
            }
            else if (o == PUSH_VAR && isArithmeticConst (o1) && isFree (n1))
            {
                const int v = code[pc + 1], k = code[n1 + 1], which = o1 - MUL_CONST;

                if ((o2 == ADD || o2 == SUB) && isFree (n2))
                {
                    code[pc] = (o2 == ADD ? ADD_MUL_VAR_CONST : SUB_MUL_VAR_CONST) + which;
                    clear (n2, 1);
                    next = n2 + 1;
                }
                else
                {
                    code[pc] = PUSH_MUL_VAR_CONST + which;
                    next = n1 + 2;
                }

                code[pc + 1] = v;
                code[pc + 2] = k;
                clear (pc + 3, 1);
            }
            else if ((isArithmeticConst (o) || isArithmeticVar (o)) && o1 == POP_VAR && isFree (n1))
            {
                const int operand = code[pc + 1], d = code[n1 + 1];
                code[pc] = isArithmeticConst (o) ? MUL_CONST_POP_VAR + (o - MUL_CONST) : MUL_VAR_POP_VAR + (o - MUL_VAR);
                code[pc + 1] = operand;
                code[pc + 2] = d;
                clear (pc + 3, 1);
                next = n1 + 2;
            }
            else if (o == INC_VAR && o1 == JUMP && isFree (n1))
            {
                // A loop's step and its jump back to the test: the step runs the test's inverse and
                // jumps to the body, falling through where the test would have left the loop.
                const int t = code[n1 + 1], test = at (t);
                const bool withConst = test >= JUMP_EQ_VAR_CONST && test <= JUMP_EQ_VAR_CONST + 5;
                const bool withVar = test >= JUMP_EQ_VAR_VAR && test <= JUMP_EQ_VAR_VAR + 5;
                static const int inverse[6] = { 1, 0, 5, 4, 3, 2 };

                if ((withConst || withVar) && t + 3 < size && code[t + 1] == code[pc + 1] && code[t + 3] == n1 + 2)
                {
                    const int i = code[pc + 1], r = code[t + 2];
                    code[pc] = withConst ? INC_JUMP_EQ_VAR_CONST + inverse[test - JUMP_EQ_VAR_CONST]
                                         : INC_JUMP_EQ_VAR_VAR + inverse[test - JUMP_EQ_VAR_VAR];
                    code[pc + 1] = i;
                    code[pc + 2] = r;
                    code[pc + 3] = t + 4;
                    next = n1 + 2;
                }
            }
        }
    }

    //==============================================================================
    void Optimizer::optimize_forward (int functionStart, int functionEnd)
    {
        auto& code = interpreter->getCode();
        const int size = code.size();
        int pc = functionStart;
        std::vector<int> collected;

        auto at = [&] (int a) { return a >= 0 && a < size ? code[a] : -1; };

        while (at (pc) == POP_VAR)
        {
            collected.push_back (code[pc + 1]);
            pc += 2;
        }

        if (! collected.empty() && at (pc) != SET_VAR_TOP)
            return;

        if (at (pc) == SET_VAR_TOP)
            pc += 2;

        while (! collected.empty() && at (pc) == PUSH_VAR && code[pc + 1] == collected.back())
        {
            collected.pop_back();
            pc += 2;
        }

        if (! collected.empty())
            return;

        const int call = pc;
        int end = -1;
        const int o = at (pc);

        if ((o == CALL_FUNCTION || o == CALL_EXTERN) && at (pc + 2) == RETURN)
            end = pc + 3;
        else if (o == CALL_FUNCTION && at (pc + 2) == POP && at (pc + 3) == PUSH_CONST && at (pc + 5) == RETURN)
            end = pc + 6;
        else if (o == CALL_EXTERN_DROP && at (pc + 2) == PUSH_CONST && at (pc + 4) == RETURN)
            end = pc + 5;
        else if (o == ARRAY_FUNCTION && at (pc + 3) == RETURN)
            end = pc + 4;
        else if (o == ARRAY_FUNCTION_DROP && at (pc + 3) == PUSH_CONST && at (pc + 5) == RETURN)
            end = pc + 6;
        else if ((o == CLASS_CALL_THIS || o == CLASS_CALL_THIS_VIRTUAL) && at (pc + 3) == RETURN)
            end = pc + 4;
        else if ((o == CLASS_CALL_THIS || o == CLASS_CALL_THIS_VIRTUAL) && at (pc + 3) == POP && at (pc + 4) == PUSH_CONST && at (pc + 6) == RETURN)
            end = pc + 7;
        else if (o == PUSH_VAR && at (pc + 2) == EXTERN_CALL && at (pc + 5) == RETURN)
            end = pc + 6;
        else if (o == PUSH_VAR && at (pc + 2) == EXTERN_CALL_DROP && at (pc + 5) == PUSH_CONST && at (pc + 7) == RETURN)
            end = pc + 8;

        if (end < 0 || end > functionEnd)
            return;

        clear (functionStart, call - functionStart);

        if (at (end) == PUSH_CONST && at (end + 2) == RETURN && end + 3 <= functionEnd)
            clear (end, 3);
    }

    //==============================================================================
    int Optimizer::relocate (int address, int start, const Vector<int>& map) noexcept
    {
        return address >= start && address - start < map.size() ? address - map[address - start] : address;
    }

    void Optimizer::remove_nops (int start)
    {
        auto& code = interpreter->getCode();
        const int size = code.size();
        Vector<int> map;
        map.resize (size - start + 1);
        int removed = 0;

        for (int pc = start; pc < size;)
        {
            const int n = getInstructionSize (code[pc]);

            for (int i = 0; i < n; ++i)
                map[pc - start + i] = removed;

            if (code[pc] == NOP)
                ++removed;

            pc += n;
        }

        map[size - start] = removed;

        if (removed == 0)
            return;

        int out = start;

        for (int pc = start; pc < size;)
        {
            const int o = code[pc];
            const int n = getInstructionSize (o);

            if (o != NOP)
            {
                const int t = targetOperand (o);

                for (int i = 0; i < n; ++i)
                    code[out + i] = code[pc + i];

                if (t > 0)
                    code[out + t] = relocate (code[out + t], start, map);

                out += n;
            }

            pc += n;
        }

        code.resize (out);

        for (auto* ns : interpreter->getNameSpaces())
        {
            if (ns == nullptr)
                continue;

            for (auto& e : ns->getCases())
                e.value = relocate (e.value, start, map);

            for (auto& f : ns->getFunctions())
            {
                f.start = relocate (f.start, start, map);
                f.end = relocate (f.end, start, map);
            }

            for (auto& c : ns->getClasses())
            {
                c.start = relocate (c.start, start, map);
                c.end = relocate (c.end, start, map);
            }

            for (auto& a : ns->getFunctionAddresses())
                a = relocate (a, start, map);
        }

        for (auto& e : interpreter->getLabelMap())
            e.value = relocate (e.value, start, map);
    }
}
