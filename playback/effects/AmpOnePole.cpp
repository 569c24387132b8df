#include "playback/effects/AmpOnePole.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pvl
{
    void AmpOnePole::prepare (double newRate) noexcept
    {
        rate = std::max (newRate, minimumRate);
        frequency = std::max (std::min (frequency, rate * 0.5), 1.2e-6);
        const double d = std::exp (-2.0 * std::numbers::pi * frequency / rate);
        g = 1.0 - d;
        a = -d;
        reset();
    }
}
