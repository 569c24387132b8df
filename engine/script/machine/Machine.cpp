#include "engine/script/machine/Machine.h"

#include "engine/script/ExternClassBase.h"
#include "engine/script/ExternFunctionBase.h"
#include "engine/script/ExternVariableBase.h"
#include "engine/script/Interpreter.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/Opcodes.h"
#include "engine/script/machine/UserArray.h"
#include "engine/script/machine/UserClass.h"
#include "engine/script/machine/UserThread.h"

namespace kvn
{
    namespace
    {
        /** Room every call path keeps on the value stack for what a callee pushes at once. */
        constexpr int callReserve = 8;

        [[noreturn]] void badArray (int id)
        {
            throwScriptError ("Machine::run(): bad array id %d\n", id);
        }

        [[noreturn]] void notUserClass (const char* op, const Variable& v)
        {
            throwScriptError ("Machine::%s(): \"%s\" is not a user class\n", op, v.getTypeInfo().get());
        }

        [[noreturn]] void notSuitable (const char* op, const Variable& v)
        {
            throwScriptError ("Machine::%s(): \"%s\" is not a suitable user class\n", op, v.getTypeInfo().get());
        }

        /** Interpreter::getUserClass, inline for the method calls and object leaves. */
        [[gnu::always_inline]] inline UserClass* userClassAt (Interpreter& in, int classId) noexcept
        {
            auto& spaces = in.getNameSpaces();
            const int index = classId & 0xffff, slot = (classId >> 16) & 0xffff;

            if (classId < 0 || index >= spaces.size() || spaces[index] == nullptr)
                return nullptr;

            auto& classes = in.getClasses();
            const int userIndex = spaces[index]->getUserClassIndex (slot);
            return userIndex >= 0 && userIndex < classes.size() ? classes[userIndex] : nullptr;
        }

        /** The namespace of a function id whose record and entry address both exist, or null. */
        [[gnu::always_inline]] inline NameSpace* functionSpaceAt (Interpreter& in, int functionId) noexcept
        {
            auto& spaces = in.getNameSpaces();
            const int index = functionId & 0xffff, slot = (functionId >> 16) & 0xffff;
            NameSpace* ns = index < spaces.size() ? spaces[index] : nullptr;

            if (functionId < 0 || ns == nullptr || slot >= ns->getFunctions().size()
                 || slot >= ns->getFunctionAddresses().size() || ns->getFunctionAddressTable() == nullptr)
                return nullptr;

            return ns;
        }

        /** The locals save of a call into an active function whose body keeps its locals as plain
            values (NameSpace::getPlainLocalsSpace), with its arguments on top of the stack: the
            same save as Machine::saveLocalsOfActiveCall, inline. Returns false, having changed
            nothing, when the call needs the general save (which also raises its errors). */
        [[gnu::always_inline]] inline bool savePlainLocals (NameSpace::FunctionEntry& f, Variable* values, int& depth)
        {
            NameSpace& body = *f.body;
            const int n = body.getSavedLocalCount();
            NameSpace* const plain = body.getPlainLocalsSpace();
            const int k = f.arguments.size();

            if (plain == nullptr || n != plain->getValues().size() || k > depth || n > ValueStack::capacity - depth)
                return false;

            ++f.active;

            if (n == 1 && k == 1)
            {
                // One argument that is the body's one local (int f (int n) { ... }).
                Variable* const arg = values + (depth - 1);
                arg[1].swap (*arg);

                if (! arg->assignPayload (plain->getValues()[0]))
                    arg->assign (plain->getValues()[0]);

                depth += 1;
            }
            else if (n > 0)
            {
                // The locals go under the arguments: the arguments move up by their count.
                Variable* const args = values + (depth - k);

                for (Variable* a = args + k; a != args;)
                {
                    --a;
                    a[n].swap (*a);
                }

                const Variable* local = plain->getValues().get();

                for (Variable* slot = args; slot != args + n; ++slot, ++local)
                    if (! slot->assignPayload (*local))
                        slot->assign (*local);

                depth += n;
            }

            return true;
        }

        /** The locals restore of a return from a function active more than once, with the result on
            top: Machine::leaveFunction inline for plain locals; false, having changed nothing, when
            the return needs the general restore. */
        [[gnu::always_inline]] inline bool restorePlainLocals (NameSpace::FunctionEntry& f, Variable* values, int& depth)
        {
            NameSpace& body = *f.body;
            const int n = body.getSavedLocalCount();
            NameSpace* const plain = body.getPlainLocalsSpace();

            if (plain == nullptr || n != plain->getValues().size() || depth <= n)
                return false;

            --f.active;

            if (n == 1)
            {
                Variable* const saved = values + (depth - 2);
                Variable& local = plain->getValues()[0];

                if (! local.assignPayload (*saved))
                    local.assign (*saved);

                saved->swap (values[depth - 1]);
                depth -= 1;
            }
            else if (n > 0)
            {
                // The result moves down over the saved locals once they are back in their variables.
                Variable* const saved = values + (depth - 1 - n);
                Variable* local = plain->getValues().get();

                for (const Variable* slot = saved; slot != saved + n; ++slot, ++local)
                    if (! local->assignPayload (*slot))
                        local->assign (*slot);

                saved->swap (values[depth - 1]);
                depth -= n;
            }

            return true;
        }

        void increment (Variable& v)
        {
            switch (v.getType())
            {
                case Variable::INT:     v.assignInt ((int) ((unsigned) v.getInt() + 1u)); break;
                case Variable::LONG:    v.setLong ((long long) ((unsigned long long) v.getLong() + 1ull)); break;
                case Variable::FLOAT:   v.setFloat (v.getFloat() + 1.0f); break;
                case Variable::DOUBLE:  v.setDouble (v.getDouble() + 1.0); break;
                default:                throwScriptError ("Variable::inc(): bad operand\n");
            }
        }

        void decrement (Variable& v)
        {
            switch (v.getType())
            {
                case Variable::INT:     v.assignInt ((int) ((unsigned) v.getInt() - 1u)); break;
                case Variable::LONG:    v.setLong ((long long) ((unsigned long long) v.getLong() - 1ull)); break;
                case Variable::FLOAT:   v.setFloat (v.getFloat() - 1.0f); break;
                case Variable::DOUBLE:  v.setDouble (v.getDouble() - 1.0); break;
                default:                throwScriptError ("Variable::dec(): bad operand\n");
            }
        }

        /** An int comparison in the machine's order (==, !=, <=, >=, <, >). */
        [[gnu::always_inline]] inline bool intRelation (int which, int x, int y) noexcept
        {
            switch (which)
            {
                case 0:  return x == y;
                case 1:  return x != y;
                case 2:  return x <= y;
                case 3:  return x >= y;
                case 4:  return x < y;
                default: return x > y;
            }
        }

        /** The six comparisons in opcode order; int pairs are compared directly. */
        inline int compare (int which, const Variable& a, const Variable& b)
        {
            if (a.getType() == Variable::INT && b.getType() == Variable::INT)
                return intRelation (which, a.getInt(), b.getInt());

            switch (which)
            {
                case 0:  return a == b;
                case 1:  return a != b;
                case 2:  return a <= b;
                case 3:  return a >= b;
                case 4:  return a < b;
                default: return a > b;
            }
        }

        /** The five arithmetic operators in opcode order (mul, div, mod, add, sub). */
        inline void arithmetic (int which, Variable& a, const Variable& b)
        {
            if (a.getType() == Variable::INT && b.getType() == Variable::INT)
            {
                const unsigned x = (unsigned) a.getInt(), y = (unsigned) b.getInt();

                switch (which)
                {
                    case 0: a.assignInt ((int) (x * y)); return;
                    case 3: a.assignInt ((int) (x + y)); return;
                    case 4: a.assignInt ((int) (x - y)); return;
                    case 1: if (y != 0 && ! (x == 0x80000000u && y == 0xffffffffu)) { a.assignInt ((int) x / (int) y); return; } break;
                    case 2: if (y != 0 && ! (x == 0x80000000u && y == 0xffffffffu)) { a.assignInt ((int) x % (int) y); return; } break;
                    default: break;
                }
            }

            switch (which)
            {
                case 0:  a.mul (b); break;
                case 1:  a.div (b); break;
                case 2:  a.mod (b); break;
                case 3:  a.add (b); break;
                default: a.sub (b); break;
            }
        }

        /** An int arithmetic operator (mul, div, mod, add, sub) as the int forms compute it;
            false for a division by zero or INT_MIN / -1, which the general forms report or wrap. */
        inline bool intArithmetic (int which, int a, int b, int& result) noexcept
        {
            const unsigned x = (unsigned) a, y = (unsigned) b;

            switch (which)
            {
                case 0:  result = (int) (x * y); return true;
                case 1:  if (b == 0 || (a == (int) 0x80000000u && b == -1)) return false; result = a / b; return true;
                case 2:  if (b == 0 || (a == (int) 0x80000000u && b == -1)) return false; result = a % b; return true;
                case 3:  result = (int) (x + y); return true;
                default: result = (int) (x - y); return true;
            }
        }

        inline void bitwise (int which, Variable& a, const Variable& b)
        {
            switch (which)
            {
                case 0:  a.band (b); break;
                case 1:  a.bxor (b); break;
                default: a.bor (b); break;
            }
        }
    }

    //==============================================================================
    Machine::Machine (Interpreter* owner) : interpreter (owner), frames (new Frame[maxFrames])
    {
    }

    Machine::~Machine() = default;

    NameSpace::FunctionEntry& Machine::getFunction (int functionId) const
    {
        auto& spaces = interpreter->getNameSpaces();
        const int index = functionId & 0xffff, slot = (functionId >> 16) & 0xffff;
        NameSpace* ns = index < spaces.size() ? spaces[index] : nullptr;

        if (ns == nullptr || slot >= ns->getFunctions().size())
            return interpreter->getFunctionEntry (functionId);  // raises

        return ns->getFunctions()[slot];
    }

    [[gnu::always_inline]] inline UserClass* Machine::userClassCached (int classId) noexcept
    {
        auto& classes = interpreter->getClasses();
        const unsigned stamp = NameSpace::getLayoutStamp();

        if (classId == classCache.classId && stamp == classCache.stamp
             && classCache.userIndex < classes.size() && classes[classCache.userIndex] == classCache.userClass)
            return classCache.userClass;

        auto& spaces = interpreter->getNameSpaces();
        const int index = classId & 0xffff, slot = (classId >> 16) & 0xffff;

        if (classId < 0 || index >= spaces.size() || spaces[index] == nullptr)
            return nullptr;

        const int userIndex = spaces[index]->getUserClassIndex (slot);

        if (userIndex < 0 || userIndex >= classes.size() || classes[userIndex] == nullptr)
            return nullptr;

        classCache = { classId, stamp, userIndex, classes[userIndex] };
        return classes[userIndex];
    }

    NameSpace* Machine::findFunctionSpace (int functionId) const noexcept
    {
        return functionSpaceAt (*interpreter, functionId);
    }

    int Machine::getEntryAddress (int functionId) const
    {
        auto& spaces = interpreter->getNameSpaces();
        const int index = functionId & 0xffff, slot = (functionId >> 16) & 0xffff;
        NameSpace* ns = index < spaces.size() ? spaces[index] : nullptr;

        if (functionId < 0 || ns == nullptr || slot >= ns->getFunctionAddresses().size() || ns->getFunctionAddressTable() == nullptr)
            throwScriptError ("Machine::run(): bad function id %d\n", functionId);

        return ns->getFunctionAddressTable()[slot];
    }

    void Machine::saveLocalsOfActiveCall (NameSpace::FunctionEntry& f, int numArgs)
    {
        ValueStack& stack = interpreter->getStack();

        if (numArgs == f.arguments.size() && savePlainLocals (f, stack.values, stack.depth))
            return;

        ++f.active;
        const int k = numArgs < 0 ? 0 : numArgs;

        if (k > f.arguments.size() || k > stack.depth)
            throwScriptError ("Machine::run(): bad number of arguments\n");

        // The locals go under the arguments: the arguments move up by their count.
        const int n = f.body->getSavedLocalCount();
        const int base = stack.depth - k;

        if (n > ValueStack::capacity - base)
            throwScriptError ("NameSpace::pushVariables(): stack overflow");

        if (k > ValueStack::capacity - base - n)
            ValueStack::overflow();

        if (n > 0)
        {
            Variable* const values = stack.values;

            for (int i = k - 1; i >= 0; --i)
                values[base + n + i].swap (values[base + i]);

            f.body->writeLocals (values + base);
            stack.depth = base + n + k;
        }
    }

    void Machine::leaveFunction (NameSpace::FunctionEntry& f)
    {
        ValueStack& stack = interpreter->getStack();

        if (f.active > 1 && f.body != nullptr && restorePlainLocals (f, stack.values, stack.depth))
            return;

        if (--f.active <= 0 || f.body == nullptr)
            return;

        if (stack.depth <= 0)
            throwScriptError ("Machine::run(): stack underflow\n");

        // The result moves down over the saved locals once they are back in their variables.
        const int n = f.body->getSavedLocalCount();
        const int resultSlot = stack.depth - 1;

        if (resultSlot < n)
            throwScriptError ("NameSpace::popVariables(): stack underflow");

        if (n > 0)
        {
            const int base = resultSlot - n;
            f.body->readLocals (stack.values + base);
            stack.values[base].swap (stack.values[resultSlot]);
            stack.depth = base + 1;
        }
    }

    void Machine::pushFrame (int& frame, int function, int returnAddress)
    {
        if (frame + 1 >= maxFrames)
            throwScriptError ("Machine::run(): call stack is full (%d frames)\n", maxFrames);

        const int entry = getEntryAddress (function);
        frames[frame].address = returnAddress;
        ++frame;
        frameTop = frame + 1;
        frames[frame] = { function, entry };
    }

    void Machine::callFunction (int& frame, int function, int returnAddress)
    {
        NameSpace* ns = findFunctionSpace (function);

        if (ns != nullptr && frame + 1 < maxFrames)
        {
            const int slot = (function >> 16) & 0xffff;
            auto& f = ns->getFunctions()[slot];

            enterFunction (f, f.arguments.size());

            frames[frame].address = returnAddress;
            ++frame;
            frameTop = frame + 1;
            frames[frame] = { function, ns->getFunctionAddressTable()[slot] };
            return;
        }

        // A call that fails raises here, in this order: the record, the arguments, the frames,
        // the entry address.
        auto& f = getFunction (function);
        enterFunction (f, f.arguments.size());

        if (frame + 1 >= maxFrames)
            throwScriptError ("Machine::run(): call stack is full (%d frames)\n", maxFrames);

        throwScriptError ("Machine::run(): bad function id %d\n", function);
    }

    int Machine::pushVector (int arrayId)
    {
        Vector<Variable>& elements = interpreter->getUserArrayVector (arrayId);
        ValueStack& stack = interpreter->getStack();
        stack.reserve (elements.size());

        for (int i = elements.size() - 1; i >= 0; --i)
            stack.push() = elements[i];

        return elements.size();
    }

    //==============================================================================
    void Machine::run (int address, int function)
    {
        Interpreter& in = *interpreter;
        ValueStack& stack = in.getStack();

        if (nestedRuns >= maxNestedRuns)
            throwScriptError ("Machine::run(): nested runs are deeper than %d\n", maxNestedRuns);

        if (frameTop >= maxFrames)
            throwScriptError ("Machine::run(): call stack is full (%d frames)\n", maxFrames);

        // Frames of this run start above the caller's; both go back however the run ends.
        struct RunGuard
        {
            Machine& m;
            const int savedTop;
            ~RunGuard()     { m.frameTop = savedTop; --m.nestedRuns; }
        } guard { *this, frameTop };

        ++nestedRuns;
        const int base = frameTop;
        int frame = base;
        frames[frame] = { function, address };
        frameTop = frame + 1;

        Variable scratch[4];

        const int* code = nullptr;
        int codeSize = 0;
        Variable* constants = nullptr;
        Variable** bases = nullptr;
        int** handles = nullptr;

        // Reloading and resuming are macros rather than lambdas: a lambda that the compiler keeps
        // out of line would take pc's address and keep it in memory for the whole loop.
#define KVN_RELOAD()                                        \
        {                                                   \
            code = in.getCode().get();                      \
            codeSize = in.getCode().size();                 \
            constants = in.getConstants().get();            \
            bases = in.getVariableBases().get();            \
            handles = in.getArrayHandles().get();           \
        }

        // Continues at the frame that is current after a call or return.
#define KVN_RESUME()                                        \
        {                                                   \
            KVN_RELOAD();                                   \
            pc = frames[frame].address;                     \
        }

        KVN_RELOAD();

        int pc = address;

        auto var = [&] (int w) -> Variable&     { return bases[w & 0xffff][(unsigned) w >> 16]; };
        auto handle = [&] (int w) -> int&       { return handles[w & 0xffff][(unsigned) w >> 16]; };
        auto array = [&] (int w) -> UserArray&
        {
            const int id = handle (w);
            UserArray* a = in.getArray (id);

            if (a == nullptr)
                badArray (id);

            return *a;
        };

        auto push = [&]() -> Variable&
        {
            if (stack.depth >= ValueStack::capacity)
                ValueStack::overflow();

            return stack.values[stack.depth++];
        };

        auto pop = [&]() -> Variable&
        {
            if (stack.depth <= 0)
                throwScriptError ("Machine::run(): stack underflow\n");

            return stack.values[--stack.depth];
        };

        auto top = [&]() -> Variable&
        {
            if (stack.depth <= 0)
                throwScriptError ("Machine::run(): stack underflow\n");

            return stack.values[stack.depth - 1];
        };

        // Operations that take their operands from the stack themselves need that many values.
        auto need = [&] (int n)
        {
            if (n > stack.depth)
                throwScriptError ("Machine::run(): stack underflow\n");
        };

        auto userClassOf = [&] (const Variable& v, const char* op) -> UserClass&
        {
            if (v.getType() != Variable::USER_CLASS)
                notUserClass (op, v);

            UserClass* c = userClassAt (in, v.getClassLane());

            if (c == nullptr)
                notUserClass (op, v);

            return *c;
        };

        // The object entered or left by opcodes 21 and 40 to 42: in its own class (which enters
        // every base part too), which must be class c or derive from it.
        auto objectClass = [&] (const Variable& v, int c) -> UserClass&
        {
            UserClass& own = userClassOf (v, "run");

            if (! own.isKindOf (c))
                notSuitable ("run", v);

            return own;
        };

        auto leave = [&] (const Variable& v, int c)
        {
            objectClass (v, c).get_object (v.getObjectLane(), v.getInstanceLane());
        };

        // The run loop has two halves. The fast half keeps the stack depth in a register and
        // runs the hot forms on int values (and plain copies of payload-only values), each form
        // dispatching the next itself; it changes nothing before it knows it can finish, and
        // hands everything else (other types, full or empty stacks, calls, objects, arrays,
        // errors) to the general half, which works on the stack in memory and raises every error.
        // Both halves test every address and opcode as they fetch it.
        Variable* const values = stack.values;
        int at = 0, opcode = 0, depth = 0, callee = 0;
        int chain = 0;
        const int* w = nullptr;

        static void* const fastForms[op::NUM_OPCODES] = {
            &&fast_next, &&fast_set_var_var, &&fast_set_var_const, &&general, &&fast_set_var_top, &&general,
            &&general, &&general, &&fast_push_var, &&fast_push_const, &&general, &&general,
            &&general, &&general, &&general, &&general, &&general, &&general,
            &&general, &&general, &&general, &&general, &&general, &&general,
            &&general, &&general, &&general, &&fast_pop, &&general, &&general,
            &&general, &&fast_pop_var, &&general, &&general, &&general, &&general,
            &&general, &&general, &&general, &&general, &&general, &&fast_class_leave,
            &&fast_class_leave, &&general, &&fast_call_function, &&general, &&general, &&general,
            &&general, &&general, &&fast_array_function, &&fast_array_function, &&general, &&fast_class_call,
            &&fast_class_call, &&general, &&general, &&general, &&general, &&general,
            &&general, &&general, &&general, &&general, &&general, &&general,
            &&general, &&general, &&fast_inc_var, &&fast_dec_var, &&fast_mul, &&fast_div,
            &&fast_mod, &&fast_add, &&fast_sub, &&fast_mul_var, &&fast_div_var, &&fast_mod_var,
            &&fast_add_var, &&fast_sub_var, &&fast_mul_const, &&fast_div_const, &&fast_mod_const, &&fast_add_const,
            &&fast_sub_const, &&general, &&general, &&general, &&general, &&general,
            &&general, &&general, &&general, &&general, &&general, &&general,
            &&general, &&general, &&general, &&general, &&fast_eq, &&fast_ne,
            &&fast_le, &&fast_ge, &&fast_lt, &&fast_gt, &&fast_eq_var, &&fast_ne_var,
            &&fast_le_var, &&fast_ge_var, &&fast_lt_var, &&fast_gt_var, &&fast_eq_const, &&fast_ne_const,
            &&fast_le_const, &&fast_ge_const, &&fast_lt_const, &&fast_gt_const, &&fast_jump, &&fast_jump_zero,
            &&fast_jump_not_zero, &&fast_jump_eq, &&fast_jump_ne, &&fast_jump_le, &&fast_jump_ge, &&fast_jump_lt,
            &&fast_jump_gt, &&fast_jump_eq_var, &&fast_jump_ne_var, &&fast_jump_le_var, &&fast_jump_ge_var, &&fast_jump_lt_var,
            &&fast_jump_gt_var, &&fast_jump_eq_const, &&fast_jump_ne_const, &&fast_jump_le_const, &&fast_jump_ge_const, &&fast_jump_lt_const,
            &&fast_jump_gt_const, &&fast_jump_eq_var_var, &&fast_jump_ne_var_var, &&fast_jump_le_var_var, &&fast_jump_ge_var_var, &&fast_jump_lt_var_var,
            &&fast_jump_gt_var_var, &&fast_jump_eq_var_const, &&fast_jump_ne_var_const, &&fast_jump_le_var_const, &&fast_jump_ge_var_const, &&fast_jump_lt_var_const,
            &&fast_jump_gt_var_const, &&general, &&general, &&general, &&fast_return, &&general,
            &&fast_loop_var, &&fast_loop_const, &&general, &&fast_foreach_step, &&general, &&general,
            &&fast_next, &&fast_push_mul_var_const, &&fast_push_div_var_const, &&fast_push_mod_var_const, &&fast_push_add_var_const, &&fast_push_sub_var_const,
            &&fast_add_mul_var_const, &&fast_add_div_var_const, &&fast_add_mod_var_const, &&fast_add_add_var_const, &&fast_add_sub_var_const,
            &&fast_sub_mul_var_const, &&fast_sub_div_var_const, &&fast_sub_mod_var_const, &&fast_sub_add_var_const, &&fast_sub_sub_var_const,
            &&fast_mul_const_pop_var, &&fast_div_const_pop_var, &&fast_mod_const_pop_var, &&fast_add_const_pop_var, &&fast_sub_const_pop_var,
            &&fast_inc_jump_eq_var_const, &&fast_inc_jump_ne_var_const, &&fast_inc_jump_le_var_const,
            &&fast_inc_jump_ge_var_const, &&fast_inc_jump_lt_var_const, &&fast_inc_jump_gt_var_const,
            &&fast_inc_jump_eq_var_var, &&fast_inc_jump_ne_var_var, &&fast_inc_jump_le_var_var,
            &&fast_inc_jump_ge_var_var, &&fast_inc_jump_lt_var_var, &&fast_inc_jump_gt_var_var,
            &&fast_mul_var_pop_var, &&fast_div_var_pop_var, &&fast_mod_var_pop_var, &&fast_add_var_pop_var, &&fast_sub_var_pop_var
        };

        // The forms that add to or subtract from the int on top, entered with it in chain, and
        // the operators with the store that end them.
        static void* const chainForms[10] = {
            &&fast_add_mul_var_const_chained, &&fast_add_div_var_const_chained, &&fast_add_mod_var_const_chained,
            &&fast_add_add_var_const_chained, &&fast_add_sub_var_const_chained,
            &&fast_sub_mul_var_const_chained, &&fast_sub_div_var_const_chained, &&fast_sub_mod_var_const_chained,
            &&fast_sub_add_var_const_chained, &&fast_sub_sub_var_const_chained
        };

        static void* const chainStores[5] = {
            &&fast_chain_store_mul, &&fast_chain_store_div, &&fast_chain_store_mod, &&fast_chain_store_add, &&fast_chain_store_sub
        };

        int chainRight = 0;
        Variable* chainStore = nullptr;

#if KVN_MACHINE_BUDGET
        // Fuzzing builds bound every run; the engine's own build has no such test.
 #define KVN_COUNT_INSTRUCTION()                                                    \
            if (instructionBudget > 0 && ++instructions > instructionBudget)        \
                goto fast_budget_spent;
#else
 #define KVN_COUNT_INSTRUCTION()
#endif

#define KVN_DISPATCH()                                                              \
        {                                                                           \
            if ((unsigned) pc >= (unsigned) codeSize)                               \
                goto fast_bad_address;                                              \
            KVN_COUNT_INSTRUCTION()                                                 \
            const int next = code[pc];                                              \
            w = code + pc + 1;                                                      \
            if ((unsigned) next >= (unsigned) op::NUM_OPCODES)                      \
                goto fast_bad_opcode;                                               \
            pc += 1 + op::operandCounts[next];                                      \
            if (pc > codeSize)                                                      \
                goto fast_bad_operands;                                             \
            goto *fastForms[next];                                                  \
        }

        // An int result that the next instruction stores in a variable (x = a + b, s += v) is
        // stored with it: POP_VAR takes it off the stack, SET_VAR_TOP leaves it there. A target
        // holding an extern reference is left to the store's own form.
#define KVN_STORE_RESULT()                                                          \
        if (pc + 2 <= codeSize && (code[pc] == op::POP_VAR || code[pc] == op::SET_VAR_TOP)) \
        {                                                                           \
            Variable& target = var (code[pc + 1]);                                  \
            if (target.getType() != Variable::EXTERN_CLASS)                         \
            {                                                                       \
                KVN_COUNT_INSTRUCTION()                                             \
                target.assignIntPayload (values[depth - 1].getInt());               \
                depth -= code[pc] == op::POP_VAR ? 1 : 0;                           \
                pc += 2;                                                            \
            }                                                                       \
        }

        // A value pushed for a vector's append (a.append (x) as a statement) is appended with it.
#define KVN_APPEND_NEXT()                                                           \
        if (pc + 3 <= codeSize && code[pc] == op::ARRAY_FUNCTION_DROP && code[pc + 2] == 4 \
             && depth <= ValueStack::capacity - callReserve)                        \
        {                                                                           \
            UserArray* appendTo = in.getArray (handle (code[pc + 1]));              \
            if (appendTo != nullptr && appendTo->appendToVector (values[depth - 1])) \
            {                                                                       \
                KVN_COUNT_INSTRUCTION()                                             \
                --depth;                                                            \
                pc += 3;                                                            \
            }                                                                       \
        }

        // A result returned at once (return n; return a + b;) goes to the return with it.
#define KVN_RETURN_NEXT()                                                           \
        if (pc < codeSize && code[pc] == op::RETURN)                                \
        {                                                                           \
            KVN_COUNT_INSTRUCTION()                                                 \
            goto fast_return;                                                       \
        }

#define KVN_INT_FORM(label, lhs, rhs, pops, expression, tail)                      \
        label:                                                                      \
        {                                                                           \
            if (depth < 1 + pops) goto general;                                     \
            Variable& l = lhs;                                                      \
            const Variable& r = rhs;                                                \
            if (! (l.isInt() && r.isInt())) goto general;                           \
            const unsigned x = (unsigned) l.getInt(), y = (unsigned) r.getInt();    \
            (void) x; (void) y;                                                     \
            expression;                                                             \
            depth -= pops;                                                          \
            tail                                                                    \
            KVN_DISPATCH();                                                         \
        }

// A comparison leaves its result on the stack; an arithmetic result may go straight into the
// variable the next instruction stores it in.
#define KVN_INT_BINARY(label, lhs, rhs, pops, expression)                           \
        KVN_INT_FORM (label, lhs, rhs, pops, expression, )

#define KVN_INT_ARITHMETIC(label, lhs, rhs, pops, expression)                       \
        KVN_INT_FORM (label, lhs, rhs, pops, expression, KVN_STORE_RESULT() KVN_RETURN_NEXT())

// Division by zero and INT_MIN / -1 are left to the general form, which reports or wraps them.
#define KVN_INT_DIVIDE(label, lhs, rhs, pops, operator_)                            \
        KVN_INT_ARITHMETIC (label, lhs, rhs, pops,                                  \
                            if ((int) y == 0 || ((int) x == (int) 0x80000000u && (int) y == -1)) goto general; \
                            l.assignIntPayload ((int) x operator_ (int) y))

#define KVN_ARITHMETIC(suffix, rhs, pops)                                                           \
        KVN_INT_ARITHMETIC (fast_mul##suffix, values[depth - 1 - pops], rhs, pops, l.assignIntPayload ((int) (x * y)))    \
        KVN_INT_DIVIDE (fast_div##suffix, values[depth - 1 - pops], rhs, pops, /)                  \
        KVN_INT_DIVIDE (fast_mod##suffix, values[depth - 1 - pops], rhs, pops, %)                  \
        KVN_INT_ARITHMETIC (fast_add##suffix, values[depth - 1 - pops], rhs, pops, l.assignIntPayload ((int) (x + y)))    \
        KVN_INT_ARITHMETIC (fast_sub##suffix, values[depth - 1 - pops], rhs, pops, l.assignIntPayload ((int) (x - y)))

#define KVN_COMPARE(suffix, rhs, pops)                                                              \
        KVN_INT_BINARY (fast_eq##suffix, values[depth - 1 - pops], rhs, pops, l.assignIntPayload ((int) x == (int) y)) \
        KVN_INT_BINARY (fast_ne##suffix, values[depth - 1 - pops], rhs, pops, l.assignIntPayload ((int) x != (int) y)) \
        KVN_INT_BINARY (fast_le##suffix, values[depth - 1 - pops], rhs, pops, l.assignIntPayload ((int) x <= (int) y)) \
        KVN_INT_BINARY (fast_ge##suffix, values[depth - 1 - pops], rhs, pops, l.assignIntPayload ((int) x >= (int) y)) \
        KVN_INT_BINARY (fast_lt##suffix, values[depth - 1 - pops], rhs, pops, l.assignIntPayload ((int) x < (int) y))  \
        KVN_INT_BINARY (fast_gt##suffix, values[depth - 1 - pops], rhs, pops, l.assignIntPayload ((int) x > (int) y))

        // A compare-and-jump: pops values, compares lhs with rhs, jumps to the target.
#define KVN_JUMP_IF(label, lhs, rhs, pops, target, operator_)                       \
        label:                                                                      \
        {                                                                           \
            if (depth < pops) goto general;                                         \
            const Variable& l = lhs;                                                \
            const Variable& r = rhs;                                                \
            if (! (l.isInt() && r.isInt())) goto general;                           \
            depth -= pops;                                                          \
            if (l.getInt() operator_ r.getInt()) pc = target;                       \
            KVN_DISPATCH();                                                         \
        }

#define KVN_JUMPS(suffix, lhs, rhs, pops, target)                                   \
        KVN_JUMP_IF (fast_jump_eq##suffix, lhs, rhs, pops, target, ==)              \
        KVN_JUMP_IF (fast_jump_ne##suffix, lhs, rhs, pops, target, !=)              \
        KVN_JUMP_IF (fast_jump_le##suffix, lhs, rhs, pops, target, <=)              \
        KVN_JUMP_IF (fast_jump_ge##suffix, lhs, rhs, pops, target, >=)              \
        KVN_JUMP_IF (fast_jump_lt##suffix, lhs, rhs, pops, target, <)               \
        KVN_JUMP_IF (fast_jump_gt##suffix, lhs, rhs, pops, target, >)

        for (;;)
        {
            depth = stack.depth;

        fast_next:
            KVN_DISPATCH();

        fast_set_var_var:
            if (! var (w[0]).assignPayload (var (w[1]))) goto general;
            KVN_DISPATCH();

        fast_set_var_const:
            if (! var (w[0]).assignPayload (constants[w[1]])) goto general;
            KVN_DISPATCH();

        fast_set_var_top:
            if (depth < 1 || ! var (w[0]).assignPayload (values[depth - 1])) goto general;

            // An argument stored and then tested (int f (int n) { if (n < 2) ... }): the test of
            // the value left on top with an int constant runs here, with its own fetch's checks.
            if (pc + 4 <= codeSize && code[pc] >= op::JUMP_EQ_CONST && code[pc] <= op::JUMP_EQ_CONST + 5
                 && values[depth - 1].isInt() && constants[code[pc + 1]].isInt())
            {
                KVN_COUNT_INSTRUCTION()
                const int x = values[--depth].getInt(), y = constants[code[pc + 1]].getInt();
                pc = intRelation (code[pc] - op::JUMP_EQ_CONST, x, y) ? code[pc + 2] : pc + 3;
            }

            KVN_DISPATCH();

        fast_push_var:
        {
            const Variable& v = var (w[0]);

            // An int pushed for the fused forms after it: forms that add to or subtract from it
            // run on a register, and x = x op y (the push, then the operator with the store) runs
            // as one step.
            if (v.isInt() && pc + 3 <= codeSize && depth < ValueStack::capacity && code[pc] >= op::ADD_MUL_VAR_CONST)
            {
                const int n = code[pc];

                if (n <= op::SUB_MUL_VAR_CONST + 4)
                {
                    if (values[depth].assignIntPayload (v.getInt()))
                    {
                        ++depth;
                        KVN_COUNT_INSTRUCTION()
                        chain = v.getInt();
                        w = code + pc + 1;
                        pc += 3;
                        goto *chainForms[n - op::ADD_MUL_VAR_CONST];
                    }
                }
                else if (code[pc + 2] == w[0] && values[depth].getType() != Variable::EXTERN_CLASS
                          && ((n >= op::MUL_CONST_POP_VAR && n <= op::MUL_CONST_POP_VAR + 4) || (n >= op::MUL_VAR_POP_VAR && n <= op::MUL_VAR_POP_VAR + 4)))
                {
                    const bool withConst = n <= op::MUL_CONST_POP_VAR + 4;
                    const Variable& r = withConst ? constants[code[pc + 1]] : var (code[pc + 1]);
                    int result = 0;

                    if (r.isInt() && intArithmetic (n - (withConst ? op::MUL_CONST_POP_VAR : op::MUL_VAR_POP_VAR), v.getInt(), r.getInt(), result))
                    {
                        KVN_COUNT_INSTRUCTION()
                        var (w[0]).assignIntPayload (result);
                        pc += 3;
                        KVN_DISPATCH();
                    }
                }
            }

            // An int pushed for an arithmetic operator with a variable or constant operand
            // (i * 3, i % 7) is computed with it, in the same order and with the same checks.
            if (v.isInt() && pc + 2 <= codeSize && code[pc] >= op::MUL_VAR && code[pc] <= op::SUB_CONST && depth < ValueStack::capacity)
            {
                const int next = code[pc];
                const Variable& r = next >= op::MUL_CONST ? constants[code[pc + 1]] : var (code[pc + 1]);

                if (r.isInt())
                {
                    const unsigned x = (unsigned) v.getInt(), y = (unsigned) r.getInt();
                    const int which = next - (next >= op::MUL_CONST ? op::MUL_CONST : op::MUL_VAR);
                    const bool divides = which == 1 || which == 2;

                    if (! divides || (y != 0 && ! (x == 0x80000000u && y == 0xffffffffu)))
                    {
                        int result;

                        switch (which)
                        {
                            case 0:  result = (int) (x * y); break;
                            case 1:  result = (int) x / (int) y; break;
                            case 2:  result = (int) x % (int) y; break;
                            case 3:  result = (int) (x + y); break;
                            default: result = (int) (x - y); break;
                        }

                        if (values[depth].assignIntPayload (result))
                        {
#if KVN_MACHINE_BUDGET
                            if (instructionBudget > 0 && ++instructions > instructionBudget)
                                goto fast_budget_spent;
#endif
                            ++depth;
                            pc += 2;
                            KVN_STORE_RESULT()
                            KVN_DISPATCH();
                        }
                    }
                }
            }

            // Text goes to the general half, which appends in place where it can.
            if (depth >= ValueStack::capacity || ! values[depth].assignPayload (v)) goto general;
            ++depth;
            KVN_APPEND_NEXT()
            KVN_RETURN_NEXT()
            KVN_DISPATCH();
        }

        fast_push_const:
            if (depth >= ValueStack::capacity || ! values[depth].assignPayload (constants[w[0]])) goto general;
            ++depth;
            KVN_DISPATCH();

        fast_pop:
            if (depth < 1) goto general;
            --depth;
            KVN_DISPATCH();

        fast_pop_var:
            if (depth < 1 || ! var (w[0]).assignPayload (values[depth - 1])) goto general;
            --depth;
            KVN_DISPATCH();

        fast_inc_var:
        {
            Variable& v = var (w[0]);
            if (! v.isInt()) goto general;
            v.assignIntPayload ((int) ((unsigned) v.getInt() + 1u));

            // A loop's step and its jump back.
            if (pc + 2 <= codeSize && code[pc] == op::JUMP)
            {
                KVN_COUNT_INSTRUCTION()
                pc = code[pc + 1];
                goto fast_jump_landing;
            }

            KVN_DISPATCH();
        }

        fast_dec_var:
        {
            Variable& v = var (w[0]);
            if (! v.isInt()) goto general;
            v.assignIntPayload ((int) ((unsigned) v.getInt() - 1u));
            KVN_DISPATCH();
        }

            KVN_ARITHMETIC (, values[depth - 1], 1)
            KVN_ARITHMETIC (_var, var (w[0]), 0)
            KVN_ARITHMETIC (_const, constants[w[0]], 0)

            KVN_COMPARE (, values[depth - 1], 1)
            KVN_COMPARE (_var, var (w[0]), 0)
            KVN_COMPARE (_const, constants[w[0]], 0)

        fast_jump:
        {
            pc = w[0];

        fast_jump_landing:
            // A loop's jump back to its test: when the test compares int variables or an int
            // variable with an int constant, it runs here, with the checks its own fetch makes.
            const int t = pc;

            if (t >= 0 && t + 4 <= codeSize && code[t] >= op::JUMP_EQ_VAR_VAR && code[t] <= op::JUMP_EQ_VAR_CONST + 5)
            {
                const int test = code[t];
                const Variable& l = var (code[t + 1]);
                const Variable& r = test >= op::JUMP_EQ_VAR_CONST ? constants[code[t + 2]] : var (code[t + 2]);

                if (l.isInt() && r.isInt())
                {
#if KVN_MACHINE_BUDGET
                    if (instructionBudget > 0 && ++instructions > instructionBudget)
                        goto fast_budget_spent;
#endif
                    const int relation = test - (test >= op::JUMP_EQ_VAR_CONST ? op::JUMP_EQ_VAR_CONST : op::JUMP_EQ_VAR_VAR);
                    pc = intRelation (relation, l.getInt(), r.getInt()) ? code[t + 3] : t + 4;
                }
            }

            KVN_DISPATCH();
        }

        fast_jump_zero:
            if (depth < 1 || ! values[depth - 1].isInt()) goto general;
            if (values[--depth].getInt() == 0) pc = w[0];
            KVN_DISPATCH();

        fast_jump_not_zero:
            if (depth < 1 || ! values[depth - 1].isInt()) goto general;
            if (values[--depth].getInt() != 0) pc = w[0];
            KVN_DISPATCH();

            KVN_JUMPS (, values[depth - 2], values[depth - 1], 2, w[0])
            KVN_JUMPS (_var, values[depth - 1], var (w[0]), 1, w[1])
            KVN_JUMPS (_const, values[depth - 1], constants[w[0]], 1, w[1])
            KVN_JUMPS (_var_var, var (w[0]), var (w[1]), 0, w[2])
            KVN_JUMPS (_var_const, var (w[0]), constants[w[1]], 0, w[2])

            // The fused forms the optimizer makes. Each hands over before it changes anything
            // when its sequence would not run on ints alone, or would pass a stack bound.
#define KVN_PUSH_OPERATOR(label, which)                                             \
        label:                                                                      \
        {                                                                           \
            const Variable& v = var (w[0]);                                         \
            const Variable& k = constants[w[1]];                                    \
            int result = 0;                                                         \
            if (depth >= ValueStack::capacity || ! (v.isInt() && k.isInt())         \
                 || ! intArithmetic (which, v.getInt(), k.getInt(), result)         \
                 || ! values[depth].assignIntPayload (result)) goto general;        \
            ++depth;                                                                \
            if (pc + 2 <= codeSize && code[pc] == op::CALL_FUNCTION)                \
            {                                                                       \
                KVN_COUNT_INSTRUCTION()                                             \
                callee = code[pc + 1];                                              \
                pc += 2;                                                            \
                goto fast_call_callee;                                              \
            }                                                                       \
            KVN_STORE_RESULT()                                                      \
            KVN_APPEND_NEXT()                                                       \
            KVN_DISPATCH();                                                         \
        }

        // The forms that add to or subtract from an int on top keep it in chain while the next
        // forms of the kind, and an operator with the store after them, run on the register
        // (fast_top_chain_next); the top keeps the value as each form leaves it.
#define KVN_TOP_OPERATOR(label, outer, which)                                       \
        label:                                                                      \
            if (depth < 1 || ! values[depth - 1].isInt()) goto general;             \
            chain = values[depth - 1].getInt();                                     \
        label##_chained:                                                            \
        {                                                                           \
            const Variable& v = var (w[0]);                                         \
            const Variable& k = constants[w[1]];                                    \
            int inner = 0;                                                          \
            if (depth >= ValueStack::capacity || ! (v.isInt() && k.isInt())         \
                 || ! intArithmetic (which, v.getInt(), k.getInt(), inner)) goto general; \
            chain = (int) ((unsigned) chain outer (unsigned) inner);                \
            values[depth - 1].assignIntPayload (chain);                             \
            goto fast_top_chain_next;                                               \
        }

        // The operator with the store that ends a chain: r its right operand, d the variable.
#define KVN_CHAIN_STORE(label, which)                                               \
        label:                                                                      \
        {                                                                           \
            int result = 0;                                                         \
            if (chainStore->getType() != Variable::EXTERN_CLASS                     \
                 && intArithmetic (which, chain, chainRight, result))               \
            {                                                                       \
                KVN_COUNT_INSTRUCTION()                                             \
                chainStore->assignIntPayload (result);                              \
                --depth;                                                            \
                pc += 3;                                                            \
            }                                                                       \
            KVN_DISPATCH();                                                         \
        }

#define KVN_POP_OPERATOR(label, which, rhs)                                         \
        label:                                                                      \
        {                                                                           \
            if (depth < 1) goto general;                                            \
            const Variable& l = values[depth - 1];                                  \
            const Variable& r = rhs;                                                \
            Variable& d = var (w[1]);                                               \
            int result = 0;                                                         \
            if (! (l.isInt() && r.isInt()) || d.getType() == Variable::EXTERN_CLASS  \
                 || ! intArithmetic (which, l.getInt(), r.getInt(), result)) goto general; \
            d.assignIntPayload (result);                                            \
            --depth;                                                                \
            KVN_DISPATCH();                                                         \
        }

#define KVN_INC_JUMP(label, rhs, operator_)                                         \
        label:                                                                      \
        {                                                                           \
            Variable& i = var (w[0]);                                               \
            const Variable& r = rhs;                                                \
            if (! (i.isInt() && r.isInt())) goto general;                           \
            i.assignIntPayload ((int) ((unsigned) i.getInt() + 1u));                \
            if (i.getInt() operator_ r.getInt()) pc = w[2];                         \
            KVN_DISPATCH();                                                         \
        }

#define KVN_FUSED_ARITHMETIC(macro, prefix, suffix, ...)                            \
        macro (prefix##mul##suffix, __VA_ARGS__ 0)                                  \
        macro (prefix##div##suffix, __VA_ARGS__ 1)                                  \
        macro (prefix##mod##suffix, __VA_ARGS__ 2)                                  \
        macro (prefix##add##suffix, __VA_ARGS__ 3)                                  \
        macro (prefix##sub##suffix, __VA_ARGS__ 4)

            KVN_FUSED_ARITHMETIC (KVN_PUSH_OPERATOR, fast_push_, _var_const, )
            KVN_FUSED_ARITHMETIC (KVN_TOP_OPERATOR, fast_add_, _var_const, +, )
            KVN_FUSED_ARITHMETIC (KVN_TOP_OPERATOR, fast_sub_, _var_const, -, )

            KVN_POP_OPERATOR (fast_mul_const_pop_var, 0, constants[w[0]])
            KVN_POP_OPERATOR (fast_div_const_pop_var, 1, constants[w[0]])
            KVN_POP_OPERATOR (fast_mod_const_pop_var, 2, constants[w[0]])
            KVN_POP_OPERATOR (fast_add_const_pop_var, 3, constants[w[0]])
            KVN_POP_OPERATOR (fast_sub_const_pop_var, 4, constants[w[0]])
            KVN_POP_OPERATOR (fast_mul_var_pop_var, 0, var (w[0]))
            KVN_POP_OPERATOR (fast_div_var_pop_var, 1, var (w[0]))
            KVN_POP_OPERATOR (fast_mod_var_pop_var, 2, var (w[0]))
            KVN_POP_OPERATOR (fast_add_var_pop_var, 3, var (w[0]))
            KVN_POP_OPERATOR (fast_sub_var_pop_var, 4, var (w[0]))

            KVN_INC_JUMP (fast_inc_jump_eq_var_const, constants[w[1]], ==)
            KVN_INC_JUMP (fast_inc_jump_ne_var_const, constants[w[1]], !=)
            KVN_INC_JUMP (fast_inc_jump_le_var_const, constants[w[1]], <=)
            KVN_INC_JUMP (fast_inc_jump_ge_var_const, constants[w[1]], >=)
            KVN_INC_JUMP (fast_inc_jump_lt_var_const, constants[w[1]], <)
            KVN_INC_JUMP (fast_inc_jump_gt_var_const, constants[w[1]], >)
            KVN_INC_JUMP (fast_inc_jump_eq_var_var, var (w[1]), ==)
            KVN_INC_JUMP (fast_inc_jump_ne_var_var, var (w[1]), !=)
            KVN_INC_JUMP (fast_inc_jump_le_var_var, var (w[1]), <=)
            KVN_INC_JUMP (fast_inc_jump_ge_var_var, var (w[1]), >=)
            KVN_INC_JUMP (fast_inc_jump_lt_var_var, var (w[1]), <)
            KVN_INC_JUMP (fast_inc_jump_gt_var_var, var (w[1]), >)

        fast_top_chain_next:
            // The next instruction, with the checks its own fetch makes.
            if (pc + 3 <= codeSize)
            {
                const int n = code[pc];

                if (n >= op::ADD_MUL_VAR_CONST && n <= op::SUB_MUL_VAR_CONST + 4)
                {
                    KVN_COUNT_INSTRUCTION()
                    w = code + pc + 1;
                    pc += 3;
                    goto *chainForms[n - op::ADD_MUL_VAR_CONST];
                }

                if (n >= op::MUL_CONST_POP_VAR && n <= op::MUL_CONST_POP_VAR + 4 && constants[code[pc + 1]].isInt())
                {
                    chainRight = constants[code[pc + 1]].getInt();
                    chainStore = &var (code[pc + 2]);
                    goto *chainStores[n - op::MUL_CONST_POP_VAR];
                }
            }

            KVN_DISPATCH();

            KVN_CHAIN_STORE (fast_chain_store_mul, 0)
            KVN_CHAIN_STORE (fast_chain_store_div, 1)
            KVN_CHAIN_STORE (fast_chain_store_mod, 2)
            KVN_CHAIN_STORE (fast_chain_store_add, 3)
            KVN_CHAIN_STORE (fast_chain_store_sub, 4)

#undef KVN_FUSED_ARITHMETIC
#undef KVN_CHAIN_STORE
#undef KVN_INC_JUMP
#undef KVN_POP_OPERATOR
#undef KVN_TOP_OPERATOR
#undef KVN_PUSH_OPERATOR

        fast_loop_var:
        fast_loop_const:
        {
            Variable& i = var (w[0]);
            const Variable& limit = w[-1] == op::LOOP_VAR ? var (w[1]) : constants[w[1]];

            if (! i.isInt() || ! limit.isInt() || (w[2] != -1 && ! var (w[2]).isInt()))
                goto general;

            const unsigned step = w[2] == -1 ? 1u : (unsigned) var (w[2]).getInt();
            i.assignIntPayload ((int) ((unsigned) i.getInt() + step));

            if (i.getInt() < limit.getInt())
                pc = w[3];

            KVN_DISPATCH();
        }

            // Calls and returns of script functions: the stack goes back to memory for them.
        // Neither a call nor a return runs other code or compiles, so the tables stay loaded.
        fast_call_function:
            callee = w[0];

        fast_call_callee:
        {
            // Method calls come here with the object entered and the callee's id in callee.
            stack.depth = depth;
            const int function = callee;
            NameSpace* const ns = functionSpaceAt (in, function);

            if (ns == nullptr || frame + 1 >= maxFrames)
            {
                // callFunction raises what the call fails with, in its order.
                callFunction (frame, function, pc);
                KVN_RESUME();
                depth = stack.depth;
                KVN_DISPATCH();
            }

            const int slot = (function >> 16) & 0xffff;
            auto& f = ns->getFunctions()[slot];

            if (f.active == 0 || f.body == nullptr)
            {
                ++f.active;
            }
            else if (! savePlainLocals (f, values, depth))
            {
                saveLocalsOfActiveCall (f, f.arguments.size());
                depth = stack.depth;
            }

            const int entry = ns->getFunctionAddressTable()[slot];
            frames[frame].address = pc;
            ++frame;
            frameTop = frame + 1;
            frames[frame] = { function, entry };
            pc = entry;
            KVN_DISPATCH();
        }

        fast_return:
        {
            stack.depth = depth;
            const int function = frames[frame].function;

            if (function != -1)
            {
                auto& spaces = in.getNameSpaces();
                const int index = function & 0xffff, slot = (function >> 16) & 0xffff;
                NameSpace* const ns = index < spaces.size() ? spaces[index] : nullptr;
                auto& f = ns != nullptr && slot < ns->getFunctions().size() ? ns->getFunctions()[slot] : getFunction (function);

                if (f.active <= 1 || f.body == nullptr)
                {
                    --f.active;
                }
                else if (! restorePlainLocals (f, values, depth))
                {
                    leaveFunction (f);
                    depth = stack.depth;
                }
            }

            if (frame == base)
            {
                stack.depth = depth;
                return;
            }

            --frame;
            frameTop = frame + 1;
            pc = frames[frame].address;
            KVN_DISPATCH();
        }

            // Method calls on objects and the leaving of the object after them.
        fast_class_call:
        {
            // Entering the object changes only the entries of the variable tables. An object of a
            // class without a base class is entered here; do_callucf does the rest, and raises.
            const int numArgs = w[2];

            if (numArgs >= 0 && numArgs < depth)
            {
                const Variable& object = values[depth - 1 - numArgs];

                if (object.getType() == Variable::USER_CLASS)
                {
                    const int objectClassId = object.getClassLane();
                    UserClass* const c = userClassCached (objectClassId);
                    const bool isVirtual = w[-1] == op::CLASS_CALL_VIRTUAL;

                    if (c != nullptr && (objectClassId == w[0] || (isVirtual && c->isKindOf (w[0])))
                         && c->enterWithoutBase (object.getObjectLane(), object.getInstanceLane()))
                    {
                        callee = isVirtual ? c->getOverride (w[1]) : w[1];
                        goto fast_call_callee;
                    }
                }
            }

            stack.depth = depth;
            do_callucf (frame, w[0], w[1], w[2], pc, w[-1] == op::CLASS_CALL_VIRTUAL);
            pc = frames[frame].address;
            depth = stack.depth;
            KVN_DISPATCH();
        }

        fast_class_leave:
            if (depth >= 2 && values[depth - 2].getType() == Variable::USER_CLASS)
            {
                // Leaving an object of a class without a base class.
                const Variable& object = values[depth - 2];
                UserClass* const c = userClassCached (object.getClassLane());

                if (c != nullptr && (object.getClassLane() == w[0] || c->isKindOf (w[0]))
                     && c->leaveWithoutBase (object.getObjectLane(), object.getInstanceLane()))
                {
                    if (w[-1] == op::CLASS_LEAVE_VALUE)
                        values[depth - 2].swap (values[depth - 1]);

                    depth -= w[-1] == op::CLASS_LEAVE_VALUE ? 1 : 2;
                    KVN_DISPATCH();
                }
            }

            stack.depth = depth;

            if (stack.depth < 2)
                throwScriptError ("Machine::run(): stack underflow\n");

            {
                // Leaving runs no script code: the object stays where it is on the stack.
                const Variable& object = stack.below (1);
                objectClass (object, w[0]).get_object (object.getObjectLane(), object.getInstanceLane());
            }

            {
                Variable& result = stack.pop();
                stack.pop();

                if (w[-1] == op::CLASS_LEAVE_VALUE)
                    stack.push().swap (result);
            }

            depth = stack.depth;
            KVN_DISPATCH();

            // Array methods and foreach steps: the array does the work on the stack in memory.
        fast_array_function:
            // append (v) of a vector with room runs here; the array does everything else.
            if (w[1] == 4 && depth >= 1 && depth <= ValueStack::capacity - callReserve)
            {
                UserArray* a = in.getArray (handle (w[0]));

                if (a != nullptr && a->appendToVector (values[depth - 1]))
                {
                    if (w[-1] == op::ARRAY_FUNCTION_DROP)
                        --depth;

                    KVN_DISPATCH();
                }
            }

            stack.depth = depth;
            need (UserArray::getFunctionNumArgs (w[1]));
            stack.reserve (callReserve);
            array (w[0]).runFunction (w[1]);

            if (w[-1] == op::ARRAY_FUNCTION_DROP)
                pop();

            depth = stack.depth;
            KVN_DISPATCH();

        fast_foreach_step:
        {
            stack.depth = depth;
            UserArray* found = in.getArray (handle (w[0]));
            UserArray& a = found != nullptr ? *found : array (w[0]);
            Variable& v = var (w[1]);
            int more = a.forEachVectorStep (v);

            if (more < 0)
                more = a.forEachStep (v);

            if (more != 0)
                pc = w[2];

            KVN_DISPATCH();
        }

        fast_bad_address:
            stack.depth = depth;
            throwScriptError ("Machine::run(): bad code address 0x%08x\n", pc);

        fast_bad_opcode:
            stack.depth = depth;
            at = (int) (w - code) - 1;
            opcode = w[-1];
            throwScriptError ("Machine::run(): unknown opcode 0x%02x at 0x%08x address\n", opcode, at);

        fast_bad_operands:
            stack.depth = depth;
            at = (int) (w - code) - 1;
            throwScriptError ("Machine::run(): bad code address 0x%08x\n", at);

#if KVN_MACHINE_BUDGET
        fast_budget_spent:
            stack.depth = depth;
            throwScriptError ("Machine::run(): instruction budget is spent\n");
#endif

#undef KVN_COUNT_INSTRUCTION
#undef KVN_DISPATCH
#undef KVN_INT_BINARY
#undef KVN_INT_FORM
#undef KVN_INT_DIVIDE
#undef KVN_INT_ARITHMETIC
#undef KVN_STORE_RESULT
#undef KVN_APPEND_NEXT
#undef KVN_RETURN_NEXT
#undef KVN_ARITHMETIC
#undef KVN_COMPARE
#undef KVN_JUMP_IF
#undef KVN_JUMPS

        general:
            // The fast half keeps only the operand pointer: the instruction is found again from it.
            stack.depth = depth;
            at = (int) (w - code) - 1;
            opcode = w[-1];

            switch (opcode)
            {
                case op::NOP:
                case op::BREAKPOINT:
                    break;

                case op::SET_VAR_VAR:       var (w[0]).assign (var (w[1])); break;
                case op::SET_VAR_CONST:     var (w[0]).assign (constants[w[1]]); break;
                case op::SET_VAR_EXTERN:    in.getExternVariableEntry (w[1]).variable->get (var (w[0])); break;
                case op::SET_VAR_TOP:       var (w[0]).assign (top()); break;

                case op::PUSH_T0:
                case op::PUSH_T1:
                case op::PUSH_T2:           push().assign (scratch[opcode - op::PUSH_T0 + 1]); break;

                case op::PUSH_VAR:
                {
                    Variable& v = var (w[0]);

                    // v = v + text appends in place instead of copying the text twice.
                    if (v.getType() == Variable::STRING && pc + 3 < codeSize && code[pc + 2] == op::POP_VAR && code[pc + 3] == w[0]
                         && (code[pc] == op::ADD_CONST || code[pc] == op::ADD_VAR))
                    {
                        const Variable& right = code[pc] == op::ADD_CONST ? constants[code[pc + 1]] : var (code[pc + 1]);

                        if (right.getType() == Variable::STRING && &right != &v)
                        {
                            v.add (right);
                            pc += 4;
                            break;
                        }
                    }

                    // The same with the add and the store fused (ADD_CONST_POP_VAR, ADD_VAR_POP_VAR).
                    if (v.getType() == Variable::STRING && pc + 2 < codeSize && code[pc + 2] == w[0]
                         && (code[pc] == op::MUL_CONST_POP_VAR + 3 || code[pc] == op::MUL_VAR_POP_VAR + 3))
                    {
                        const Variable& right = code[pc] == op::MUL_CONST_POP_VAR + 3 ? constants[code[pc + 1]] : var (code[pc + 1]);

                        if (right.getType() == Variable::STRING && &right != &v)
                        {
                            v.add (right);
                            pc += 3;
                            break;
                        }
                    }

                    push().assign (v);
                    break;
                }
                case op::PUSH_CONST:        push().assign (constants[w[0]]); break;

                case op::PUSH_VAR_ELEMENT:
                {
                    Variable& index = top();
                    Variable element;
                    var (w[0]).getElement (element, index);
                    index.swap (element);
                    break;
                }

                case op::PUSH_VAR_SWIZZLE:
                {
                    Variable& slot = push();
                    var (w[0]).getSwizzle (slot, w[1]);
                    break;
                }

                case op::PUSH_EXTERN:
                    stack.reserve (1);
                    in.getExternVariableEntry (w[0]).variable->push (stack);
                    break;

                case op::PUSH_EXTERN_ELEMENT:
                    top();
                    in.getExternVariableEntry (w[0]).variable->get_element (stack);
                    break;

                case op::PUSH_EXTERN_SWIZZLE:
                    stack.reserve (1);
                    in.getExternVariableEntry (w[0]).variable->get_swizzle (stack, w[1]);
                    break;

                case op::PUSH_ARRAY_ID:         push().assignInt (handle (w[0])); break;
                case op::PUSH_ARRAY:            need (1); array (w[0]).push(); break;
                case op::PUSH_ARRAY_VAR:        stack.reserve (1); array (w[0]).push (var (w[1])); break;
                case op::PUSH_ARRAY_CONST:      stack.reserve (1); array (w[0]).push (constants[w[1]]); break;
                case op::PUSH_ARRAY_ELEMENT:    need (2); array (w[0]).pushElement(); break;
                case op::PUSH_ARRAY_SWIZZLE:    need (1); stack.reserve (1); array (w[0]).pushSwizzle (w[1]); break;

                case op::CLASS_ENTER:
                {
                    const Variable& object = top();
                    objectClass (object, w[0]).enter (object.getObjectLane(), object.getInstanceLane());
                    break;
                }

                case op::CLASS_MEMBER:
                {
                    const Variable object (pop());
                    userClassOf (object, "run").pushVariable (w[0], object.getObjectLane(), object.getInstanceLane(), (unsigned) w[1] >> 16);
                    break;
                }

                case op::CLASS_MEMBER_ELEMENT:
                case op::CLASS_MEMBER_ARRAY:
                {
                    const Variable index (pop());
                    const Variable object (pop());
                    UserClass& c = userClassOf (object, "run");

                    if (opcode == op::CLASS_MEMBER_ELEMENT)
                        c.pushVariableElement (w[0], object.getObjectLane(), object.getInstanceLane(), (unsigned) w[1] >> 16, index);
                    else
                        c.pushArrayVariable (w[0], object.getObjectLane(), object.getInstanceLane(), (unsigned) w[1] >> 16, index);

                    break;
                }

                case op::CLASS_MEMBER_SWIZZLE:
                {
                    const Variable object (pop());
                    userClassOf (object, "run").pushVariableSwizzle (w[0], object.getObjectLane(), object.getInstanceLane(), (unsigned) w[1] >> 16, w[2]);
                    break;
                }

                case op::PUSH_THIS:
                {
                    if (w[0] != -1)
                    {
                        UserClass* c = in.getUserClass (w[0]);

                        for (int depth = 0; c != nullptr && depth <= NameSpace::maxLookupDepth; ++depth)
                        {
                            scratch[0].setUserClass (c->getClassId(), c->getCurrentObject(), c->getCurrentInstance());
                            c = c->getDerivedClass() != -1 ? in.getUserClass (c->getDerivedClass()) : nullptr;
                        }
                    }

                    push() = scratch[0];
                    break;
                }

                case op::POP:               pop(); break;

                case op::POP_T0:
                case op::POP_T1:
                case op::POP_T2:            scratch[opcode - op::POP_T0 + 1] = pop(); break;

                case op::POP_VAR:           var (w[0]).assign (pop()); break;

                case op::POP_VAR_ELEMENT:
                {
                    Variable& index = pop();
                    Variable& value = pop();
                    var (w[0]).setElement (index, value);
                    break;
                }

                case op::POP_VAR_SWIZZLE:   var (w[0]).setSwizzle (w[1], pop()); break;
                case op::POP_ARRAY_ID:      handle (w[0]) = pop().getIntSafe(); break;
                case op::POP_ARRAY:         need (2); array (w[0]).pop(); break;
                case op::POP_ARRAY_VAR:     top(); array (w[0]).pop (var (w[1])); break;
                case op::POP_ARRAY_CONST:   top(); array (w[0]).pop (constants[w[1]]); break;
                case op::POP_ARRAY_ELEMENT: need (3); array (w[0]).popElement(); break;
                case op::POP_ARRAY_SWIZZLE: need (2); array (w[0]).popSwizzle (w[1]); break;

                case op::CLASS_LEAVE:
                {
                    const Variable object (pop());
                    leave (object, w[0]);
                    break;
                }

                case op::CLASS_LEAVE_VALUE:
                case op::CLASS_LEAVE_DROP:
                {
                    if (stack.depth < 2)
                        throwScriptError ("Machine::run(): stack underflow\n");

                    const Variable object (stack.below (1));
                    leave (object, w[0]);
                    Variable& result = stack.pop();
                    stack.pop();

                    if (opcode == op::CLASS_LEAVE_VALUE)
                        stack.push().swap (result);

                    break;
                }

                case op::CALL_ADDRESS:
                    if (frame + 1 >= maxFrames)
                        throwScriptError ("Machine::run(): call stack is full (%d frames)\n", maxFrames);

                    frames[frame].address = pc;
                    ++frame;
                    frameTop = frame + 1;
                    frames[frame] = { -1, w[0] };
                    KVN_RESUME();
                    break;

                case op::CALL_FUNCTION:
                    callFunction (frame, w[0], pc);
                    KVN_RESUME();
                    break;

                case op::CALL_DYNAMIC:
                    if (do_callfd (frame, w[0], w[1], pc) == 0)
                        frames[frame].address = pc;

                    KVN_RESUME();
                    break;

                case op::CALL_THREAD:
                    do_callft (w[0], w[1]);
                    KVN_RELOAD();
                    break;

                case op::CALL_EXTERN:
                case op::CALL_EXTERN_DROP:
                    need (in.getExternFunctionEntry (w[0]).function->getNumArgs());
                    stack.reserve (callReserve);
                    in.getExternFunctionEntry (w[0]).function->run (stack);

                    if (opcode == op::CALL_EXTERN_DROP)
                        pop();

                    frames[frame].address = pc;
                    KVN_RESUME();
                    break;

                case op::ARRAY_CONSTRUCT:   need (1); array (w[0]).constructor(); break;

                case op::ARRAY_FUNCTION:
                case op::ARRAY_FUNCTION_DROP:
                    need (UserArray::getFunctionNumArgs (w[1]));
                    stack.reserve (callReserve);
                    array (w[0]).runFunction (w[1]);

                    if (opcode == op::ARRAY_FUNCTION_DROP)
                        pop();

                    break;

                case op::CLASS_CONSTRUCT:
                    frames[frame].address = pc;
                    in.user_class_constructor (w[0], w[1]);
                    KVN_RESUME();
                    break;

                case op::CLASS_CALL:
                case op::CLASS_CALL_VIRTUAL:
                    do_callucf (frame, w[0], w[1], w[2], pc, opcode == op::CLASS_CALL_VIRTUAL);
                    KVN_RESUME();
                    break;

                case op::CLASS_CALL_THIS:
                case op::CLASS_CALL_THIS_VIRTUAL:
                {
                    int f = w[1];

                    if (opcode == op::CLASS_CALL_THIS_VIRTUAL)
                    {
                        UserClass* c = in.getUserClass (w[0]);

                        for (int depth = 0; c != nullptr && c->getDerivedClass() != -1 && depth <= NameSpace::maxLookupDepth; ++depth)
                            c = in.getUserClass (c->getDerivedClass());

                        if (c != nullptr)
                            f = c->getOverride (f);
                    }

                    callFunction (frame, f, pc);
                    KVN_RESUME();
                    break;
                }

                case op::EXTERN_CONSTRUCT:
                {
                    ExternClassBase* c = in.getExternClass (w[0]);

                    if (c == nullptr)
                        throwScriptError ("Machine::run(): bad extern class %d\n", w[0]);

                    need (c->get_constructor_num_args (w[1]));
                    stack.reserve (callReserve);
                    const int id = c->run_constructor (w[1], stack);
                    scratch[0].setExternClass (w[0], id, c->get_instance (id));
                    push() = scratch[0];
                    frames[frame].address = pc;
                    KVN_RESUME();
                    break;
                }

                case op::EXTERN_CALL:
                case op::EXTERN_CALL_DROP:
                {
                    const Variable object (pop());

                    if (object.getType() != Variable::EXTERN_CLASS)
                        throwScriptError ("Machine::run(): \"%s\" is not an extern class\n", object.getTypeInfo().get());

                    ExternClassBase* own = in.getExternClass (object.getClassLane());

                    if (own == nullptr)
                        throwScriptError ("Machine::run(): \"%s\" is not an extern class\n", object.getTypeInfo().get());

                    {
                        ExternClassBase* wanted = in.getExternClass (w[0]);
                        need (wanted != nullptr ? wanted->get_function_num_args (w[1]) : 0);
                    }

                    stack.reserve (callReserve);

                    if (object.getClassLane() == w[0])
                    {
                        own->run_function (object.getObjectLane(), object.getInstanceLane(), w[1], stack);
                    }
                    else
                    {
                        ExternClassBase* wanted = in.getExternClass (w[0]);

                        if (wanted == nullptr)
                            throwScriptError ("Machine::run(): bad extern class %d\n", w[0]);

                        own->run_function (object.getObjectLane(), object.getInstanceLane(), w[1], wanted->get_type(), stack);
                    }

                    if (opcode == op::EXTERN_CALL_DROP)
                        pop();

                    frames[frame].address = pc;
                    KVN_RESUME();
                    break;
                }

                case op::CONSTRUCT_BY_NAME:
                    frames[frame].address = pc;
                    do_callccd (w[0], w[1]);
                    KVN_RESUME();
                    break;

                case op::CALL_METHOD_DYNAMIC:
                    frames[frame].address = pc;
                    do_callcfd (w[0]);
                    KVN_RESUME();
                    break;

                case op::DELETE_OBJECT:
                    frames[frame].address = pc;
                    do_callcd();
                    KVN_RESUME();
                    break;

                case op::NOT:               top().inv(); break;
                case op::COMPLEMENT:        top().one(); break;
                case op::NEGATE:            top().neg(); break;
                case op::INC:               increment (top()); break;
                case op::DEC:               decrement (top()); break;
                case op::INC_VAR:           increment (var (w[0])); break;
                case op::DEC_VAR:           decrement (var (w[0])); break;

                case op::MUL: case op::DIV: case op::MOD: case op::ADD: case op::SUB:
                {
                    Variable& right = pop();
                    arithmetic (opcode - op::MUL, top(), right);
                    break;
                }

                case op::MUL_VAR: case op::DIV_VAR: case op::MOD_VAR: case op::ADD_VAR: case op::SUB_VAR:
                    arithmetic (opcode - op::MUL_VAR, top(), var (w[0]));
                    break;

                case op::MUL_CONST: case op::DIV_CONST: case op::MOD_CONST: case op::ADD_CONST: case op::SUB_CONST:
                    arithmetic (opcode - op::MUL_CONST, top(), constants[w[0]]);
                    break;

                case op::SHL: case op::SHR:
                {
                    Variable& right = pop();

                    if (opcode == op::SHL) top().shl (right); else top().shr (right);
                    break;
                }

                case op::SHL_VAR:           top().shl (var (w[0])); break;
                case op::SHR_VAR:           top().shr (var (w[0])); break;
                case op::SHL_CONST:         top().shl (constants[w[0]]); break;
                case op::SHR_CONST:         top().shr (constants[w[0]]); break;

                case op::AND: case op::XOR: case op::OR:
                {
                    Variable& right = pop();
                    bitwise (opcode - op::AND, top(), right);
                    break;
                }

                case op::AND_VAR: case op::XOR_VAR: case op::OR_VAR:
                    bitwise (opcode - op::AND_VAR, top(), var (w[0]));
                    break;

                case op::AND_CONST: case op::XOR_CONST: case op::OR_CONST:
                    bitwise (opcode - op::AND_CONST, top(), constants[w[0]]);
                    break;

                case op::EQ: case op::NE: case op::LE: case op::GE: case op::LT: case op::GT:
                {
                    Variable& right = pop();
                    Variable& left = top();
                    left.assignInt (compare (opcode - op::EQ, left, right));
                    break;
                }

                case op::EQ_VAR: case op::NE_VAR: case op::LE_VAR: case op::GE_VAR: case op::LT_VAR: case op::GT_VAR:
                {
                    Variable& left = top();
                    left.assignInt (compare (opcode - op::EQ_VAR, left, var (w[0])));
                    break;
                }

                case op::EQ_CONST: case op::NE_CONST: case op::LE_CONST: case op::GE_CONST: case op::LT_CONST: case op::GT_CONST:
                {
                    Variable& left = top();
                    left.assignInt (compare (opcode - op::EQ_CONST, left, constants[w[0]]));
                    break;
                }

                case op::JUMP:              pc = w[0]; break;
                case op::JUMP_ZERO:         if (pop().getIntSafe() == 0) pc = w[0]; break;
                case op::JUMP_NOT_ZERO:     if (pop().getIntSafe() != 0) pc = w[0]; break;

                case op::JUMP_EQ: case op::JUMP_EQ + 1: case op::JUMP_EQ + 2:
                case op::JUMP_EQ + 3: case op::JUMP_EQ + 4: case op::JUMP_EQ + 5:
                {
                    Variable& right = pop();
                    Variable& left = pop();

                    if (compare (opcode - op::JUMP_EQ, left, right))
                        pc = w[0];

                    break;
                }

                case op::JUMP_EQ_VAR: case op::JUMP_EQ_VAR + 1: case op::JUMP_EQ_VAR + 2:
                case op::JUMP_EQ_VAR + 3: case op::JUMP_EQ_VAR + 4: case op::JUMP_EQ_VAR + 5:
                {
                    Variable& left = pop();

                    if (compare (opcode - op::JUMP_EQ_VAR, left, var (w[0])))
                        pc = w[1];

                    break;
                }

                case op::JUMP_EQ_CONST: case op::JUMP_EQ_CONST + 1: case op::JUMP_EQ_CONST + 2:
                case op::JUMP_EQ_CONST + 3: case op::JUMP_EQ_CONST + 4: case op::JUMP_EQ_CONST + 5:
                {
                    Variable& left = pop();

                    if (compare (opcode - op::JUMP_EQ_CONST, left, constants[w[0]]))
                        pc = w[1];

                    break;
                }

                case op::JUMP_EQ_VAR_VAR: case op::JUMP_EQ_VAR_VAR + 1: case op::JUMP_EQ_VAR_VAR + 2:
                case op::JUMP_EQ_VAR_VAR + 3: case op::JUMP_EQ_VAR_VAR + 4: case op::JUMP_EQ_VAR_VAR + 5:
                    if (compare (opcode - op::JUMP_EQ_VAR_VAR, var (w[0]), var (w[1])))
                        pc = w[2];

                    break;

                case op::JUMP_EQ_VAR_CONST: case op::JUMP_EQ_VAR_CONST + 1: case op::JUMP_EQ_VAR_CONST + 2:
                case op::JUMP_EQ_VAR_CONST + 3: case op::JUMP_EQ_VAR_CONST + 4: case op::JUMP_EQ_VAR_CONST + 5:
                    if (compare (opcode - op::JUMP_EQ_VAR_CONST, var (w[0]), constants[w[1]]))
                        pc = w[2];

                    break;

                case op::GOTO_DYNAMIC:
                    frames[frame].address = do_gotod();
                    KVN_RESUME();
                    break;

                case op::YIELD:
                {
                    auto& spaces = in.getNameSpaces();
                    const int index = w[0] & 0xffff, slot = (w[0] >> 16) & 0xffff;
                    NameSpace* ns = index < spaces.size() ? spaces[index] : nullptr;

                    if (w[0] < 0 || ns == nullptr || slot >= ns->getFunctionAddresses().size())
                        throwScriptError ("Machine::run(): bad function id %d\n", w[0]);

                    ns->getFunctionAddressTable()[slot] = pc;
                    [[fallthrough]];
                }

                case op::RETURN:
                {
                    if (frames[frame].function != -1)
                        leaveFunction (getFunction (frames[frame].function));

                    if (frame == base)
                        return;

                    --frame;
                    frameTop = frame + 1;
                    KVN_RESUME();
                    break;
                }

                case op::WAIT:
                {
                    top();
                    frames[frame].address = pc;
                    auto& context = in.getRunContext();
                    auto& waits = in.getWaitList();

                    for (int i = frame; i >= base; --i)
                    {
                        waits.append (frames[i].address);
                        waits.append (context.thread);

                        if (frames[i].function != -1)
                            leaveFunction (getFunction (frames[i].function));
                    }

                    context.wait = 1;
                    return;
                }

                case op::SWITCH:
                {
                    auto& spaces = in.getNameSpaces();
                    NameSpace* ns = (unsigned) w[0] < (unsigned) spaces.size() ? spaces[w[0]] : nullptr;

                    if (ns == nullptr)
                        throwScriptError ("Machine::run(): bad namespace %d\n", w[0]);

                    auto* node = ns->getCases().find (var (w[1]).getIntSafe());
                    pc = node != nullptr ? node->value : w[2];
                    break;
                }

                case op::LOOP_VAR:
                case op::LOOP_CONST:
                {
                    Variable& i = var (w[0]);

                    if (w[2] == -1)
                        increment (i);
                    else
                        arithmetic (3, i, var (w[2]));

                    if (compare (4, i, opcode == op::LOOP_VAR ? var (w[1]) : constants[w[1]]))
                        pc = w[3];

                    break;
                }

                case op::PUSH_MUL_VAR_CONST: case op::PUSH_MUL_VAR_CONST + 1: case op::PUSH_MUL_VAR_CONST + 2:
                case op::PUSH_MUL_VAR_CONST + 3: case op::PUSH_MUL_VAR_CONST + 4:
                {
                    Variable& slot = push();
                    slot.assign (var (w[0]));
                    arithmetic (opcode - op::PUSH_MUL_VAR_CONST, slot, constants[w[1]]);
                    break;
                }

                case op::ADD_MUL_VAR_CONST: case op::ADD_MUL_VAR_CONST + 1: case op::ADD_MUL_VAR_CONST + 2:
                case op::ADD_MUL_VAR_CONST + 3: case op::ADD_MUL_VAR_CONST + 4:
                case op::SUB_MUL_VAR_CONST: case op::SUB_MUL_VAR_CONST + 1: case op::SUB_MUL_VAR_CONST + 2:
                case op::SUB_MUL_VAR_CONST + 3: case op::SUB_MUL_VAR_CONST + 4:
                {
                    const bool adds = opcode < op::SUB_MUL_VAR_CONST;
                    Variable& slot = push();
                    slot.assign (var (w[0]));
                    arithmetic (opcode - (adds ? op::ADD_MUL_VAR_CONST : op::SUB_MUL_VAR_CONST), slot, constants[w[1]]);
                    Variable& right = pop();
                    arithmetic (adds ? 3 : 4, top(), right);
                    break;
                }

                case op::MUL_CONST_POP_VAR: case op::MUL_CONST_POP_VAR + 1: case op::MUL_CONST_POP_VAR + 2:
                case op::MUL_CONST_POP_VAR + 3: case op::MUL_CONST_POP_VAR + 4:
                    arithmetic (opcode - op::MUL_CONST_POP_VAR, top(), constants[w[0]]);
                    var (w[1]).assign (pop());
                    break;

                case op::MUL_VAR_POP_VAR: case op::MUL_VAR_POP_VAR + 1: case op::MUL_VAR_POP_VAR + 2:
                case op::MUL_VAR_POP_VAR + 3: case op::MUL_VAR_POP_VAR + 4:
                    arithmetic (opcode - op::MUL_VAR_POP_VAR, top(), var (w[0]));
                    var (w[1]).assign (pop());
                    break;

                case op::INC_JUMP_EQ_VAR_CONST: case op::INC_JUMP_EQ_VAR_CONST + 1: case op::INC_JUMP_EQ_VAR_CONST + 2:
                case op::INC_JUMP_EQ_VAR_CONST + 3: case op::INC_JUMP_EQ_VAR_CONST + 4: case op::INC_JUMP_EQ_VAR_CONST + 5:
                    increment (var (w[0]));

                    if (compare (opcode - op::INC_JUMP_EQ_VAR_CONST, var (w[0]), constants[w[1]]))
                        pc = w[2];

                    break;

                case op::INC_JUMP_EQ_VAR_VAR: case op::INC_JUMP_EQ_VAR_VAR + 1: case op::INC_JUMP_EQ_VAR_VAR + 2:
                case op::INC_JUMP_EQ_VAR_VAR + 3: case op::INC_JUMP_EQ_VAR_VAR + 4: case op::INC_JUMP_EQ_VAR_VAR + 5:
                    increment (var (w[0]));

                    if (compare (opcode - op::INC_JUMP_EQ_VAR_VAR, var (w[0]), var (w[1])))
                        pc = w[2];

                    break;

                case op::FOREACH_INIT:      if (array (w[0]).forEachInit (var (w[1])) == 0) pc = w[2]; break;
                case op::FOREACH_STEP:      if (array (w[0]).forEachStep (var (w[1])) != 0) pc = w[2]; break;
                case op::FOREACH_KEY_INIT:  if (array (w[0]).forEachKeyInit (var (w[1])) == 0) pc = w[2]; break;
                case op::FOREACH_KEY_STEP:  if (array (w[0]).forEachKeyStep (var (w[1])) != 0) pc = w[2]; break;

                default:
                    throwScriptError ("Machine::run(): unknown opcode 0x%02x at 0x%08x address\n", opcode, at);
            }
        }
    }

#undef KVN_RESUME
#undef KVN_RELOAD

    //==============================================================================
    int Machine::do_callfd (int& frame, int nameSpace, int numArgs, int returnAddress)
    {
        Interpreter& in = *interpreter;
        ValueStack& stack = in.getStack();

        if (stack.depth <= 0)
            throwScriptError ("Machine::run(): stack underflow\n");

        const Variable value (stack.pop());

        if (value.getType() == Variable::INT)
        {
            const int v = value.getInt();

            if (v < 1)
                throwScriptError ("Machine::do_callfd(): bad function id %d\n", v);

            auto& f = getFunction (v - 1);

            if (numArgs == -1)
            {
                const int vector = stack.pop().getIntSafe();
                enterFunction (f, -1);
                pushVector (vector);
            }
            else
            {
                enterFunction (f, f.arguments.size());
            }

            pushFrame (frame, v - 1, returnAddress);
            return 1;
        }

        const char* name = value.getStringSafe();
        const char* s = name != nullptr ? name : "";
        auto& spaces = in.getNameSpaces();
        NameSpace* ns = (unsigned) nameSpace < (unsigned) spaces.size() ? spaces[nameSpace] : nullptr;

        if (ns == nullptr)
            throwScriptError ("Machine::run(): bad namespace %d\n", nameSpace);

        if (name != nullptr && in.isExternFunction (name))
        {
            int e;

            if (numArgs == -1)
            {
                const int vector = stack.pop().getIntSafe();
                e = in.get_extern_function (name, in.getUserArrayVector (vector).size());
                pushVector (vector);
            }
            else
            {
                e = in.get_extern_function (name, numArgs);
            }

            if (in.getExternFunctionEntry (e).function->getNumArgs() > stack.depth)
                throwScriptError ("Machine::run(): stack underflow\n");

            stack.reserve (callReserve);
            in.getExternFunctionEntry (e).function->run (stack);
            return 0;
        }

        if (name != nullptr && numArgs != -1 && ns->isFunction (name, numArgs))
        {
            const int id = ns->getFunctionID (name, numArgs);
            auto& f = getFunction (id);
            enterFunction (f, f.arguments.size());
            pushFrame (frame, id, returnAddress);
            return 1;
        }

        if (name != nullptr && numArgs == -1 && ns->isFunction (name))
        {
            const int vector = stack.pop().getIntSafe();
            const int count = in.getUserArrayVector (vector).size();

            if (! ns->isFunction (name, count))
                throwScriptError ("Machine::do_callfd(): can't find \"%s\" function with %d arguments\n", s, count);

            const int id = ns->getFunctionID (name, count);
            enterFunction (getFunction (id), -1);
            pushVector (vector);
            pushFrame (frame, id, returnAddress);
            return 1;
        }

        throwScriptError ("Machine::do_callfd(): can't find \"%s\" function with %d arguments\n", s, numArgs);
    }

    void Machine::do_callft (int nameSpace, int numArgs)
    {
        Interpreter& in = *interpreter;
        ValueStack& stack = in.getStack();

        if (stack.depth <= 0)
            throwScriptError ("Machine::run(): stack underflow\n");

        const Variable value (stack.pop());
        const char* name = value.getStringSafe();
        const char* s = name != nullptr ? name : "";
        auto& spaces = in.getNameSpaces();
        NameSpace* ns = (unsigned) nameSpace < (unsigned) spaces.size() ? spaces[nameSpace] : nullptr;

        if (ns == nullptr)
            throwScriptError ("Machine::run(): bad namespace %d\n", nameSpace);

        int id = -1;

        if (name != nullptr && numArgs != -1 && ns->isFunction (name, numArgs))
        {
            id = ns->getFunctionID (name, numArgs);
        }
        else if (name != nullptr && numArgs == -1 && ns->isFunction (name))
        {
            const int vector = stack.pop().getIntSafe();
            const int count = in.getUserArrayVector (vector).size();

            if (! ns->isFunction (name, count))
                throwScriptError ("Machine::do_callft(): can't find \"%s\" function with %d arguments\n", s, count);

            id = ns->getFunctionID (name, count);
            pushVector (vector);
        }
        else
        {
            throwScriptError ("Machine::do_callft(): can't find \"%s\" function with %d arguments\n", s, numArgs);
        }

        auto* thread = new UserThread (id);
        const int threadId = in.addThread (thread);
        stack.pushChecked().setInt (threadId);
    }

    void Machine::do_callucf (int& frame, int classId, int function, int numArgs, int returnAddress, bool isVirtual)
    {
        Interpreter& in = *interpreter;
        ValueStack& stack = in.getStack();
        const char* op = isVirtual ? "do_callucfv" : "do_callucf";

        if (numArgs < 0 || numArgs >= stack.depth)
            throwScriptError ("Machine::run(): stack underflow\n");

        const Variable& object = stack.below (numArgs);

        if (object.getType() != Variable::USER_CLASS)
            notUserClass (op, object);

        const int objectClassId = object.getClassLane(), objectId = object.getObjectLane(), instance = object.getInstanceLane();
        UserClass* c = userClassAt (in, objectClassId);

        if (c == nullptr)
            notUserClass (op, object);

        if (isVirtual ? ! c->isKindOf (classId) : objectClassId != classId)
            notSuitable (op, object);

        c->enter (objectId, instance);

        if (isVirtual)
            function = c->getOverride (function);

        callFunction (frame, function, returnAddress);
    }

    void Machine::do_callccd (int nameSpace, int numArgs)
    {
        Interpreter& in = *interpreter;
        ValueStack& stack = in.getStack();

        if (stack.depth <= 0)
            throwScriptError ("Machine::run(): stack underflow\n");

        const Variable value (stack.pop());
        const char* name = value.getStringSafe();
        const char* s = name != nullptr ? name : "";

        if (name != nullptr && in.isExternClass (name))
        {
            const int x = in.get_extern_class (name);
            ExternClassBase* c = in.getExternClass (x);
            const int k = c->get_constructor (numArgs);

            if (k < 0 || c->get_constructor_num_args (k) != numArgs)
                throwScriptError ("Machine::do_callccd(): can't find \"%s\" constructor with %d arguments\n", s, numArgs);

            if (numArgs > stack.depth)
                throwScriptError ("Machine::run(): stack underflow\n");

            stack.reserve (callReserve);
            const int id = c->run_constructor (k, stack);
            stack.pushChecked().setExternClass (x, id, c->get_instance (id));
            return;
        }

        auto& spaces = in.getNameSpaces();
        NameSpace* ns = (unsigned) nameSpace < (unsigned) spaces.size() ? spaces[nameSpace] : nullptr;

        if (ns == nullptr || name == nullptr || ! ns->isClass (name))
            throwScriptError ("Machine::do_callccd(): can't find \"%s\" class\n", s);

        in.user_class_constructor (ns->getClassID (name), numArgs);
    }

    void Machine::runMethod (int classId, int objectId, int instance, int function, int numArgs)
    {
        Interpreter& in = *interpreter;
        UserClass* c = in.getUserClass (classId);
        function = c->getOverride (function);
        c->enter (objectId, instance);
        auto& f = getFunction (function);

        if (numArgs == -1)
        {
            const int vector = in.getStack().pop().getIntSafe();
            enterFunction (f, -1);
            pushVector (vector);
        }
        else
        {
            enterFunction (f, f.arguments.size());
        }

        run (getEntryAddress (function), function);
        c->get_object (objectId, instance);
    }

    void Machine::do_callcfd (int numArgs)
    {
        Interpreter& in = *interpreter;
        ValueStack& stack = in.getStack();

        if (stack.depth < 2)
            throwScriptError ("Machine::run(): stack underflow\n");

        const Variable object (stack.pop());
        const Variable value (stack.pop());

        if (object.getType() == Variable::EXTERN_CLASS)
        {
            ExternClassBase* c = in.getExternClass (object.getClassLane());

            if (c == nullptr)
                throwScriptError ("Machine::do_callcfd(): \"%s\" is not a suitable class\n", object.getTypeInfo().get());

            int g;

            if (value.getType() == Variable::INT)
            {
                g = value.getInt();

                if (g < 0 || g >= c->get_num_functions())
                    throwScriptError ("Machine::do_callcfd(): bad function id %d\n", g);

                if (numArgs == -1)
                {
                    const int vector = stack.pop().getIntSafe();

                    if (in.getUserArrayVector (vector).size() != c->get_function_num_args (g))
                        throwScriptError ("Machine::do_callcfd(): bad number of arguments\n");

                    pushVector (vector);
                }
            }
            else
            {
                const char* name = value.getStringSafe();
                const char* s = name != nullptr ? name : "";

                if (name == nullptr || ! c->is_function (name))
                    throwScriptError ("Machine::do_callcfd(): can't find \"%s\" function with %d arguments\n", s, numArgs);

                if (numArgs == -1)
                {
                    const int vector = stack.pop().getIntSafe();
                    g = c->get_function (name, in.getUserArrayVector (vector).size());
                    pushVector (vector);
                }
                else
                {
                    g = c->get_function (name, numArgs);
                }
            }

            if (g < 0 || g >= c->get_num_functions() || c->get_function_num_args (g) > stack.depth)
                throwScriptError ("Machine::run(): stack underflow\n");

            stack.reserve (callReserve);
            c->run_function (object.getObjectLane(), object.getInstanceLane(), g, stack);
            return;
        }

        if (object.getType() != Variable::USER_CLASS || in.getUserClass (object.getClassLane()) == nullptr)
            throwScriptError ("Machine::do_callcfd(): \"%s\" is not a suitable class\n", object.getTypeInfo().get());

        const int classId = object.getClassLane();

        if (value.getType() == Variable::INT)
        {
            if (value.getInt() < 1)
                throwScriptError ("Machine::do_callcfd(): bad function id %d\n", value.getInt());

            runMethod (classId, object.getObjectLane(), object.getInstanceLane(), value.getInt() - 1, numArgs);
            return;
        }

        const char* name = value.getStringSafe();
        const char* s = name != nullptr ? name : "";
        NameSpace* ns = in.getClassEntry (classId).nameSpace;

        if (ns != nullptr && name != nullptr && numArgs != -1 && ns->isFunction (name, numArgs))
        {
            runMethod (classId, object.getObjectLane(), object.getInstanceLane(), ns->getFunctionID (name, numArgs), numArgs);
            return;
        }

        if (ns != nullptr && name != nullptr && numArgs == -1 && ns->isFunction (name))
        {
            const int count = in.getUserArrayVector (stack.top().getIntSafe()).size();

            if (! ns->isFunction (name, count))
                throwScriptError ("Machine::do_callcfd(): can't find \"%s\" function with %d arguments\n", s, count);

            runMethod (classId, object.getObjectLane(), object.getInstanceLane(), ns->getFunctionID (name, count), -1);
            return;
        }

        throwScriptError ("Machine::do_callcfd(): can't find \"%s\" function with %d arguments\n", s, numArgs);
    }

    void Machine::do_callcd()
    {
        Interpreter& in = *interpreter;
        ValueStack& stack = in.getStack();

        if (stack.depth <= 0)
            throwScriptError ("Machine::run(): stack underflow\n");

        const Variable value (stack.pop());

        if (value.getType() == Variable::USER_CLASS)
        {
            if (value.getClassLane() == -1)
                return;

            UserClass* c = in.getUserClass (value.getClassLane());

            if (c == nullptr)
                throwScriptError ("Machine::do_callcd(): \"%s\" is not a suitable class\n", value.getTypeInfo().get());

            c->runDestructor (value.getObjectLane(), value.getInstanceLane());
            return;
        }

        if (value.getType() == Variable::EXTERN_CLASS)
        {
            if (value.getClassLane() == -1)
                return;

            ExternClassBase* c = in.getExternClass (value.getClassLane());

            if (c == nullptr)
                throwScriptError ("Machine::do_callcd(): \"%s\" is not a suitable class\n", value.getTypeInfo().get());

            c->destructor (value.getObjectLane(), value.getInstanceLane(), &in);
            return;
        }

        if (value.getType() == Variable::INT && value.getInt() == 0)
            return;

        throwScriptError ("Machine::do_callcd(): \"%s\" is not a suitable class\n", value.getTypeInfo().get());
    }

    int Machine::do_gotod()
    {
        Interpreter& in = *interpreter;
        ValueStack& stack = in.getStack();

        if (stack.depth <= 0)
            throwScriptError ("Machine::run(): stack underflow\n");

        const Variable value (stack.pop());
        const char* name = value.getStringSafe();
        auto* node = in.getLabels().find (Str (name != nullptr ? name : ""));

        if (name == nullptr || node == nullptr)
            throwScriptError ("Machine::do_gotod(): can't find \"%s\" label\n", name != nullptr ? name : "");

        return node->value;
    }
}
