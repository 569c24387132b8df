#pragma once

#include "engine/core/Vector.h"
#include "engine/script/ObjectPool.h"
#include "engine/script/machine/Variable.h"

#include <cstdint>

namespace kvn
{
    class Interpreter;
    class Stream_t;

    /** A cooperative script thread: the script function it runs, the address of its first run
        (-1 once it has run), the arguments of the thread statement (kept until that run) and the
        thread's own values of its function's locals, swapped in around every run of one of its
        frames. The interpreter's thread table owns it; the machine creates it (thread statement)
        and the interpreter's passes run and resume it.
    */
    class UserThread : public PooledObject<UserThread>
    {
    public:
        /** A thread for the function, taking its arguments from the stack and a snapshot of the
            function's locals; with -1 an empty thread for the stream reader. */
        explicit UserThread (int functionId = -1);
        virtual ~UserThread() = default;

        int getFunction() const noexcept                { return function; }
        int getStartAddress() const noexcept            { return startAddress; }
        void setStartAddress (int address) noexcept     { startAddress = address; }

        Vector<Variable>& getArguments() noexcept       { return arguments; }
        Vector<Variable>& getLocals() noexcept          { return locals; }

        /** The first run, as thread id; nothing once the start address is -1. */
        void run (int threadId);

        /** Swap the thread's locals into its function's namespaces; and back out. */
        void restoreLocals();
        void saveLocals();

        /** The stream form: function id, start address, the arguments, the locals. */
        void saveState (Stream_t& stream) const;
        void restoreState (Stream_t& stream);

        /** Largest argument or local count a saved thread may give. */
        static constexpr int maxSavedCount = 1 << 20;

    private:
        Interpreter* interpreter;
        std::int32_t function = -1;
        std::int32_t startAddress = -1;
        Vector<Variable> arguments;
        Vector<Variable> locals;

        class NameSpace* getBody() const;
    };
}
