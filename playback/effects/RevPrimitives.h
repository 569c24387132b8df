#pragma once

#include "dsp/Denormals.h"

#include <cmath>
#include <vector>

namespace pvl
{
    /** Returns v, or exactly 0 when it is infinite, NaN or so small that a decaying recursion
        would otherwise crawl through subnormal numbers. */
    inline float revSanitise (float v) noexcept
    {
        return (std::abs (v) >= cmn::denormalFloor && std::isfinite (v)) ? v : 0.0f;
    }

    /** Returns v, or exactly 0 below the denormal floor (NaN included); for recursions whose input
        has already been cleaned of infinities. */
    inline float revFlush (float v) noexcept
    {
        return std::abs (v) >= cmn::denormalFloor ? v : 0.0f;
    }

    /** Resizes a delay-style buffer keeping the delayed signal: a longer line plays the added
        zeros first and then its old content; a shorter one drops the oldest values. */
    template <typename Line>
    void revResizeKeeping (Line& line, int n)
    {
        if (n < 1)
            return;

        std::vector<float> fresh (static_cast<size_t> (n), 0.0f);
        const int oldSize = line.size;

        if (oldSize > 0)
        {
            if (n >= oldSize)
            {
                for (int i = 0; i < oldSize; ++i)
                    fresh[static_cast<size_t> (n - oldSize + i)] = line.process (0.0f);
            }
            else
            {
                for (int i = 0; i < oldSize - n; ++i)
                    line.process (0.0f);

                for (int i = 0; i < n; ++i)
                    fresh[static_cast<size_t> (i)] = line.process (0.0f);
            }
        }

        line.buffer.swap (fresh);
        line.size = n;
        line.position = 0;
    }
}
