#pragma once

#include "playback/effects/RevPrimitives.h"

namespace pvl
{
    /** A plain delay line; a size of 0 bypasses it. */
    struct RevDelay
    {
        std::vector<float> buffer;
        int size = 0;
        int position = 0;

        float process (float x) noexcept
        {
            if (size == 0)
                return x;

            const float out = buffer[static_cast<size_t> (position)];
            buffer[static_cast<size_t> (position)] = x;

            if (++position >= size)
                position = 0;

            return out;
        }

        /** Resizes keeping the delayed signal; sizes below 1 are ignored. */
        void setSize (int n)              { revResizeKeeping (*this, n); }

        /** Zeroes the line. */
        void clear() noexcept
        {
            std::fill (buffer.begin(), buffer.end(), 0.0f);
            position = 0;
        }
    };
}
