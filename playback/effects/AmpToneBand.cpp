#include "playback/effects/AmpToneBand.h"

namespace pvl
{
    AmpToneBand::AmpToneBand (double lowHz, double highHz)
    {
        setCorners (lowHz, highHz);
    }

    void AmpToneBand::setCorners (double lowHz, double highHz) noexcept
    {
        for (int i = 0; i < 2; ++i)
        {
            highPasses[i].frequency = lowSmooth[i].frequency = lowHz;
            lowPasses[i].frequency = highSmooth[i].frequency = highHz;
        }

        prepare (highPasses[0].rate);
    }

    void AmpToneBand::prepare (double rate) noexcept
    {
        for (int i = 0; i < 2; ++i)
        {
            highPasses[i].prepare (rate);
            lowSmooth[i].prepare (rate);
            lowPasses[i].prepare (rate);
            highSmooth[i].prepare (rate);
        }
    }

    void AmpToneBand::reset() noexcept
    {
        for (int i = 0; i < 2; ++i)
        {
            highPasses[i].reset();
            lowSmooth[i].reset();
            lowPasses[i].reset();
            highSmooth[i].reset();
        }
    }
}
