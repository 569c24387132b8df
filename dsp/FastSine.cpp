#include "dsp/FastSine.h"

#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr float fastSineTwoPi = 6.283185f;
        constexpr float pi = 3.1415927f;
        constexpr float halfPi = 1.5707964f;
        constexpr float cubicFactor = 0.14814815f; // 4 / 27: the cubic then peaks at 1 for an angle of 1.5
    }

    float fastSine (float x) noexcept
    {
        if (std::abs (x) > fastSineTwoPi)
        {
            x = std::fmod (x, fastSineTwoPi);

            if (x < 0.0f)
                x += fastSineTwoPi;
        }
        else if (x < 0.0f)
        {
            // Negative angles within one turn fold onto the same half-wave as their positive turn.
            x += fastSineTwoPi;
        }

        const float a = x <= pi ? x : fastSineTwoPi - x;
        float y;

        if (a <= halfPi)
        {
            y = a - cubicFactor * a * a * a;
        }
        else
        {
            const float b = a - pi;
            y = cubicFactor * b * b * b - b;
        }

        return x > pi ? -y : y;
    }
}
