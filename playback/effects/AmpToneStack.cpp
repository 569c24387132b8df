#include "playback/effects/AmpToneStack.h"

namespace pvl
{
    const AmpToneStack::Range AmpToneStack::ranges[numControls] = {
        { -1.0, 2.5, 90.0, 200.0 },
        { -1.0, 1.0, 200.0, 1600.0 },
        { -1.0, 2.5, 1600.0, 5000.0 },
        { -1.0, 2.0, 5000.0, 7500.0 },
        { -1.0, 1.0, 700.0, 900.0 },
    };

    AmpToneStack::AmpToneStack()
    {
        for (int c = 0; c < numControls; ++c)
            for (auto& b : bands[c])
                b.setCorners (ranges[c].lowHz, ranges[c].highHz);

        for (auto& f : highPasses)
            f.frequency = 35.0;

        for (auto& f : lowPasses)
            f.frequency = 12000.0;

        prepare (AmpOnePole::minimumRate);
    }

    void AmpToneStack::prepare (double rate) noexcept
    {
        for (auto& control : bands)
            for (auto& b : control)
                b.prepare (rate);

        for (auto& f : highPasses)
            f.prepare (rate);

        for (auto& f : lowPasses)
            f.prepare (rate);
    }

    void AmpToneStack::reset() noexcept
    {
        for (auto& control : bands)
            for (auto& b : control)
                b.reset();

        for (auto& f : highPasses)
            f.reset();

        for (auto& f : lowPasses)
            f.reset();
    }

    void AmpToneStack::setControl (int control, double x) noexcept
    {
        if (control < 0 || control >= numControls)
            return;

        const double g = (1.0 - x) * ranges[control].atZero + x * ranges[control].atOne;
        gains[control] = g;

        for (auto& b : bands[control])
            b.setGain (g);
    }

    double AmpToneStack::process (double x) noexcept
    {
        for (int p = 0; p < numPasses; ++p)
        {
            const double dry = bands[treble][p].processDry (bands[middle][p].processDry (bands[bass][p].processDry (x)));
            const double s = bands[bass][p].process (x) + bands[middle][p].process (x) + bands[treble][p].process (x) + dry;
            const double dry2 = bands[contour][p].processDry (bands[presence][p].processDry (s));
            x = bands[presence][p].process (s) + bands[contour][p].process (s) + dry2;
        }

        for (auto& f : highPasses)
            x = f.hp (x);

        for (auto& f : lowPasses)
            x = f.lp (x);

        return x * outputGain;
    }
}
