#pragma once

#include <cmath>

namespace pvl
{
    /** A gain that moves toward its target by at most `step` per sample, block by block. */
    struct GainRamp
    {
        float target = 1.0f;
        float current = 1.0f;
        float step = 0.01f;

        /** Moves toward the target for a block of n samples; gives the gains at its start and end. */
        void advance (int n, float& start, float& end) noexcept
        {
            const float distance = std::abs (current - target);

            if (distance < step)
            {
                start = end = target;
            }
            else
            {
                const auto k = (unsigned int) (distance / step);
                start = current;

                if (k < (unsigned int) n)
                    end = target;
                else
                    end = target > current ? current + (float) n * step : current - (float) n * step;
            }

            current = end;
        }

        /** Moves toward the target and scales n samples by the ramp. */
        void apply (float* samples, int n) noexcept
        {
            float start, end;
            advance (n, start, end);
            applyRamp (samples, n, start, end);
        }

        static void applyRamp (float* samples, int n, float start, float end) noexcept
        {
            if (start == end)
            {
                for (int i = 0; i < n; ++i)
                    samples[i] *= start;
            }
            else
            {
                const float delta = (end - start) / (float) n;

                for (int i = 0; i < n; ++i)
                    samples[i] *= start + (float) i * delta;
            }
        }
    };
}
