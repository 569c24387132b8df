#pragma once

#include "engine/bindings/EngineInterpreterBase.h"
#include "engine/script/ScriptError.h"

namespace kvn
{
    /** The base of a binding set T whose bound functions act on "the current set": a process-wide
        stack of set pointers, pushed by begin and popped by end. Nested operations of different
        engine interpreters see the innermost one's set. Only the engine thread begins and ends.
    */
    template <typename T>
    class EngineInterpreterInstance : public EngineInterpreterBase
    {
    public:
        static constexpr int maxDepth = 32;

        explicit EngineInterpreterInstance (EngineInterpreter* owner) noexcept : EngineInterpreterBase (owner) {}

        /** Raises a script error past maxDepth nested operations (the stack is left as it was). */
        void begin() override
        {
            if (depth >= maxDepth)
                throwScriptError ("EngineInterpreterInstance::begin(): too many nested operations (%d)\n", maxDepth);

            stack[depth++] = static_cast<T*> (this);
        }

        void end() override
        {
            if (depth > 0)
                --depth;
        }

        /** The set of the innermost operation under way; null when none. */
        static T* getCurrent() noexcept         { return depth > 0 ? stack[depth - 1] : nullptr; }
        static int getDepth() noexcept          { return depth; }

    private:
        static inline T* stack[maxDepth] = {};
        static inline int depth = 0;
    };
}
