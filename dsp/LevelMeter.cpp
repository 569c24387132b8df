#include "dsp/LevelMeter.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    LevelMeter::LevelMeter() : levels (new std::atomic<double>[(size_t) numChannels])
    {
        for (int i = 0; i < numChannels; ++i)
            levels[i].store (0.0, std::memory_order_relaxed);
    }

    LevelMeter::~LevelMeter() = default;

    void LevelMeter::setActive (bool shouldMeasure)
    {
        active.store (shouldMeasure ? 1 : 0);

        for (int i = 0; i < numChannels; ++i)
            levels[i].store (0.0, std::memory_order_relaxed);
    }

    double LevelMeter::getLevel (int channel) const
    {
        if (! isActive() || channel < 0 || channel >= numChannels)
            return 0.0;

        return levels[channel].load (std::memory_order_relaxed);
    }

    void LevelMeter::process (const float* samples, int numSamples) noexcept
    {
        if (! isActive() || samples == nullptr || numSamples <= 0)
            return;

        double level = levels[0].load (std::memory_order_relaxed);
        const double floor = floorLevel;

        for (int i = 0; i < numSamples; ++i)
        {
            const double a = std::abs ((double) samples[i]);

            if (a > level)
                level = std::min (a, 1.0);
            else if (level > floor)
                level *= fallFactor;
            else
                level = 0.0;
        }

        levels[0].store (level, std::memory_order_relaxed);
    }
}
