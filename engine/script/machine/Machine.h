#pragma once

#include "engine/script/machine/NameSpace.h"

#include <memory>

namespace kvn
{
    class Interpreter;
    class UserClass;
    class Variable;

    /** The bytecode machine of one interpreter: it only executes, on the interpreter's tables.

        run() starts at a code address with the arguments on the value stack and returns when the
        function entered there returns or yields at its outermost frame, or when the code waits;
        the result is then on top of the stack. Runs nest (method, constructor and destructor
        calls run the machine again); nested runs share one array of call frames.

        Every bound is tested: the value stack, the call frames, the nested runs and the object
        contexts raise a script error naming the bound when a script passes it. Errors leave run()
        as script errors with nothing undone but the frames of the runs they leave.

        The run loop has a fast half (threaded dispatch, the stack depth in a register, int and
        payload-only forms, calls, returns, method calls, array methods, vector appends and
        foreach steps, and a few pairs run as one: a pushed int with the arithmetic operator
        after it, an int result with the store to a variable after it, a loop's step with its
        jump back, a jump back with the loop test it lands on, a store of the top with a test of
        it against a constant, a value or an int result with the return after it, a pushed
        operator result with the call after it; the optimizer's fused forms, with
        the forms that add to or subtract from an int on top running one after another on a
        register, and x = x op y or a pushed value's append run with their push) and a general
        half for everything else. A fast form hands over before it
        changes anything it cannot finish, so both halves give the same results and errors.
        A recursive call into a body whose locals are plain values (no arrays, one namespace)
        saves and restores them inline; a method call on an object of a class without a base
        class enters and leaves it inline, with the class found kept between calls.
    */
    class Machine
    {
    public:
        /** Call frames of all nested runs together. */
        static constexpr int maxFrames = 1024;

        /** Runs nested inside one another (method calls through values, constructors, operators). */
        static constexpr int maxNestedRuns = 200;

        explicit Machine (Interpreter* owner);
        virtual ~Machine();

        Interpreter* getInterpreter() const noexcept    { return interpreter; }

        /** Executes from the address; see the class comment. With a function id, frame 0 is that
            function's (entered through enterFunction by the caller): its return, wait or yield
            gives back the function's active count and saved locals. */
        void run (int address, int function = -1);

        /** The function record of an id; raises for an id outside the tables. */
        NameSpace::FunctionEntry& getFunction (int functionId) const;

        /** The entry address of a function (an entered object's own for methods). */
        int getEntryAddress (int functionId) const;

        /** The locals save of a call into an active function, for the k arguments on top of the
            stack (k -1: arguments not pushed yet); raises the active count. */
        void enterFunction (NameSpace::FunctionEntry& f, int numArgs)
        {
            // A first entry only counts the function active: there are no locals to keep yet.
            if (f.active == 0 || f.body == nullptr)
                ++f.active;
            else
                saveLocalsOfActiveCall (f, numArgs);
        }

        void saveLocalsOfActiveCall (NameSpace::FunctionEntry& f, int numArgs);

        /** The locals restore of a return with the result on top; lowers the active count. */
        void leaveFunction (NameSpace::FunctionEntry& f);

        /** Instructions executed by all runs and their bound; counted only in builds made with
            KVN_MACHINE_BUDGET (the fuzz build); 0 disables the bound. */
        long long getInstructionCount() const noexcept  { return instructions; }
        void setInstructionBudget (long long budget) noexcept   { instructionBudget = budget; }

    private:
        struct Frame
        {
            int function;   // function id, or -1
            int address;
        };

        /** The user class of the last object a method call entered or left, with what it was
            found under: kept while the namespace layout stays and the class table still holds it. */
        struct ClassCache
        {
            int classId = -1;
            unsigned stamp = 0;
            int userIndex = -1;
            UserClass* userClass = nullptr;
        };

        Interpreter* interpreter;
        ClassCache classCache;
        std::unique_ptr<Frame[]> frames;
        int frameTop = 0;
        int nestedRuns = 0;
        long long instructions = 0;
        long long instructionBudget = 0;

        int do_callfd (int& frame, int nameSpace, int numArgs, int returnAddress);
        void do_callft (int nameSpace, int numArgs);
        void do_callucf (int& frame, int classId, int function, int numArgs, int returnAddress, bool isVirtual);
        void do_callccd (int nameSpace, int numArgs);
        void do_callcfd (int numArgs);
        void do_callcd();
        int do_gotod();

        /** Pushes a frame for a call of function f (entered through enterFunction). */
        void pushFrame (int& frame, int function, int returnAddress);

        /** A call of a script function with its arguments on the stack: enterFunction and
            pushFrame with the function's tables looked up once. */
        void callFunction (int& frame, int function, int returnAddress);

        /** The namespace of a function id whose record and entry address both exist, or null. */
        NameSpace* findFunctionSpace (int functionId) const noexcept;

        /** Pushes the elements of a vector array, last first; returns their count. */
        int pushVector (int arrayId);

        void runMethod (int classId, int objectId, int instance, int function, int numArgs);

        /** userClassAt through the class cache. */
        UserClass* userClassCached (int classId) noexcept;
    };
}
