#include "playback/effects/AmpSag.h"

#include <cmath>

namespace pvl
{
    AmpSag::AmpSag()
    {
        for (auto& f : highPasses)
            f.frequency = 120.0;

        for (int i = 0; i < 2; ++i)
            polarity[i].frequency = saturation[i].frequency = level[i].frequency = 12.0;

        prepare (44100.0);
    }

    void AmpSag::prepare (double rate) noexcept
    {
        for (auto& f : highPasses)
            f.prepare (rate);

        for (int i = 0; i < 2; ++i)
        {
            polarity[i].prepare (rate);
            saturation[i].prepare (rate);
            level[i].prepare (rate);
        }

        output = 0.0;
    }

    void AmpSag::reset() noexcept
    {
        for (auto& f : highPasses)
            f.reset();

        for (int i = 0; i < 2; ++i)
        {
            polarity[i].reset();
            saturation[i].reset();
            level[i].reset();
        }

        output = 0.0;
    }

    double AmpSag::process (double v) noexcept
    {
        double h = v;

        for (auto& f : highPasses)
            h = f.hp (h);

        const double p = polarity[1].lp (polarity[0].lp (h > 0.0 ? 1.0 : -1.0)) * levelScale;
        const double q = p >= 0.0 ? 1.0 - std::pow (saturationBase, -p) : std::pow (saturationBase, p) - 1.0;
        const double n = saturation[1].lp (saturation[0].lp (q));
        const double r = level[1].lp (level[0].lp (1.0 - std::pow (levelBase, -std::abs (levelGain * h))));
        output = 0.5 * (1.0 - n) * r;
        return output;
    }
}
