#pragma once

#include "playback/effects/RevPrimitives.h"

#include <algorithm>

namespace pvl
{
    /** A damped feedback comb: a delay whose recirculated signal passes a one-pole low-pass. */
    struct RevComb
    {
        std::vector<float> buffer;
        float feedback = 0.0f;
        float filterStore = 0.0f;
        float damping1 = 0.0f;
        float damping2 = 1.0f;
        int size = 0;
        int position = 0;

        float process (float x) noexcept
        {
            if (size == 0)
                return 0.0f;

            // The model cleans its input of infinities, so a magnitude test suffices here.
            const float out = revFlush (buffer[static_cast<size_t> (position)]);
            filterStore = revFlush (out * damping2 + filterStore * damping1);
            buffer[static_cast<size_t> (position)] = filterStore * feedback + x;

            if (++position >= size)
                position = 0;

            return out;
        }

        void setDamping (float d) noexcept
        {
            damping1 = d;
            damping2 = 1.0f - d;
        }

        /** Resizes keeping the delayed signal; the store restarts at 0. */
        void setSize (int n)
        {
            if (n < 1)
                return;

            revResizeKeeping (*this, n);
            filterStore = 0.0f;
        }

        void clear() noexcept
        {
            std::fill (buffer.begin(), buffer.end(), 0.0f);
            filterStore = 0.0f;
            position = 0;
        }
    };
}
