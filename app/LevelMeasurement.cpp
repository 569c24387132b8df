#include "app/LevelMeasurement.h"

#include <cmath>

namespace pvl
{
    void LevelMeasurement::update (int count, const float* samples) noexcept
    {
        if (count <= 0)
            return;

        auto current = level.load();

        if (samples != nullptr)
        {
            for (int i = 0; i < count; ++i)
            {
                // Magnitudes: a negative peak is as loud as a positive one.
                const auto magnitude = std::abs (samples[i]);

                if (magnitude > current)
                    current = magnitude;
                else
                    current = current > silenceThreshold ? current * decay : 0.0f;
            }
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                if (current <= silenceThreshold)
                {
                    current = 0.0f;
                    break;
                }
                current *= decay;
            }
        }

        level.exchange (current);
    }
}
