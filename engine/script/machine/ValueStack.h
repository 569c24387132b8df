#pragma once

#include "engine/script/machine/Variable.h"

namespace kvn
{
    /** The machine's value stack: a depth and a fixed array of values, allocated once by the
        interpreter. push writes at the depth and raises it; pop lowers it and gives that slot,
        which keeps its value (and any extern reference) until it is written again.

        The run-time code does not test for overflow: compiled code keeps within the bound.
    */
    struct ValueStack
    {
        static constexpr int capacity = 2048;

        Variable* values = nullptr;
        int depth = 0;

        /** The next slot, made the new top. */
        Variable& push() noexcept               { return values[depth++]; }

        /** The top slot, removed. */
        Variable& pop() noexcept                { return values[--depth]; }

        /** The top slot. */
        Variable& top() noexcept                { return values[depth - 1]; }

        /** The slot n places below the top (0 is the top). */
        Variable& below (int n) noexcept        { return values[depth - 1 - n]; }
    };
}
