#include "playback/effects/AmpLowPassCascade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pvl
{
    AmpLowPassCascade::AmpLowPassCascade()
    {
        prepare (44100.0, 2.0);
    }

    void AmpLowPassCascade::prepare (double newBaseRate, double newFactor) noexcept
    {
        baseRate = std::max (newBaseRate, 44100.0);
        factor = std::max (newFactor, 2.0);

        const double theta = std::numbers::pi * baseRate / (baseRate * factor);
        const double alpha = std::sin (theta) * 0.5;
        const double c = std::cos (theta);
        b0 = b2 = (1.0 - c) / (2.0 * (1.0 + alpha));
        b1 = (1.0 - c) / (1.0 + alpha);
        a1 = -2.0 * c / (1.0 + alpha);
        a2 = (1.0 - alpha) / (1.0 + alpha);
        reset();
    }

    void AmpLowPassCascade::reset() noexcept
    {
        for (auto& s : sections)
            s = {};
    }

    void AmpLowPassCascade::getCoefficients (double out[5]) const noexcept
    {
        out[0] = b0;
        out[1] = b1;
        out[2] = b2;
        out[3] = a1;
        out[4] = a2;
    }
}
