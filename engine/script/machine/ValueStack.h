#pragma once

#include "engine/script/ScriptError.h"
#include "engine/script/machine/Variable.h"

namespace kvn
{
    /** The machine's value stack: a depth and a fixed array of values, allocated once by the
        interpreter. push writes at the depth and raises it; pop lowers it and gives that slot,
        which keeps its value (and any extern reference) until it is written again.

        The machine and the call paths test the bound before they push (pushChecked, reserve), so
        a script that passes it gets a script error instead of writing past the array.
    */
    struct ValueStack
    {
        static constexpr int capacity = 2048;

        Variable* values = nullptr;
        int depth = 0;

        /** The next slot, made the new top. */
        Variable& push() noexcept               { return values[depth++]; }

        /** The next slot, made the new top; raises when the stack is full. */
        Variable& pushChecked()
        {
            if (depth >= capacity)
                overflow();

            return values[depth++];
        }

        /** Raises unless n more values fit. */
        void reserve (int n) const
        {
            if (n > capacity - depth)
                overflow();
        }

        [[noreturn]] static void overflow()
        {
            throwScriptError ("Machine::run(): value stack is full (%d values)\n", capacity);
        }

        /** The top slot, removed. */
        Variable& pop() noexcept                { return values[--depth]; }

        /** The top slot. */
        Variable& top() noexcept                { return values[depth - 1]; }

        /** The slot n places below the top (0 is the top). */
        Variable& below (int n) noexcept        { return values[depth - 1 - n]; }
    };
}
