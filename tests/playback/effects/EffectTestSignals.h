#pragma once

// Signals and sample checks shared by the internal effect tests.

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace pvl::test::effects
{
    /** Uniform noise in -amplitude..amplitude from a fixed seed. */
    inline std::vector<float> noise (int n, unsigned seed, float amplitude = 0.5f)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> dist (-amplitude, amplitude);
        std::vector<float> v (static_cast<size_t> (n));

        for (auto& x : v)
            x = dist (rng);

        return v;
    }

    /** True when v is exactly 0 or a normal number. */
    inline bool isZeroOrNormal (float v)
    {
        return v == 0.0f || std::isnormal (v);
    }

    inline float peakOf (const std::vector<float>& v)
    {
        float p = 0.0f;

        for (float x : v)
            p = std::max (p, std::abs (x));

        return p;
    }
}
