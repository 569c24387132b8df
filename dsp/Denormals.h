#pragma once

#include <cmath>

namespace cmn
{
    /** Magnitude below which the recursive state of a DSP object is set to exactly zero.

        Around -300 dB: far below anything audible or representable in 24-bit audio, and far
        above the subnormal range, so that a recursion fed silence reaches exact zero instead
        of crawling through subnormal numbers (which costs up to a hundred times the CPU).
    */
    constexpr float denormalFloor = 1.0e-15f;

    /** Returns v, or exactly 0 when its magnitude lies below denormalFloor. */
    inline float flushToZero (float v) noexcept
    {
        return std::abs (v) < denormalFloor ? 0.0f : v;
    }
}
