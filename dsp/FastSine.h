#pragma once

namespace cmn
{
    /** A cheap cubic approximation of sin (angle), for modulators and shaping curves.

        Exact at 0 and pi, it peaks at exactly 1 at an angle of 1.5 and gives 0.9966 at pi/2;
        callers rely on this shape rather than on an exact sine.
    */
    float fastSine (float angle) noexcept;
}
