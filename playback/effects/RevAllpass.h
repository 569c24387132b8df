#pragma once

#include "playback/effects/RevPrimitives.h"

#include <algorithm>

namespace pvl
{
    /** A Schroeder all-pass section. */
    struct RevAllpass
    {
        float feedback = 0.0f;
        std::vector<float> buffer;
        int size = 0;
        int position = 0;

        float process (float x) noexcept
        {
            if (size == 0)
                return x;

            const float b = buffer[static_cast<size_t> (position)];
            const float w = feedback * b + x;
            const float y = revSanitise (b - feedback * w);
            buffer[static_cast<size_t> (position)] = w;

            if (++position >= size)
                position = 0;

            return y;
        }

        void setSize (int n)              { revResizeKeeping (*this, n); }

        void clear() noexcept
        {
            std::fill (buffer.begin(), buffer.end(), 0.0f);
            position = 0;
        }
    };
}
