#include "dsp/LevelMeter.h"

#include <cmath>

namespace pvl
{
    void LevelMeter::setEnabled (bool shouldMeasure) noexcept
    {
        enabled.store (shouldMeasure);
        peak.store (0.0f);
    }

    void LevelMeter::measure (const float* samples, int numSamples) noexcept
    {
        if (! isEnabled() || samples == nullptr)
            return;

        float p = 0.0f;

        for (int i = 0; i < numSamples; ++i)
            p = std::max (p, std::abs (samples[i]));

        float held = peak.load();

        while (p > held && ! peak.compare_exchange_weak (held, p)) {}
    }
}
