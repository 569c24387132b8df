#pragma once

#include "playback/effects/AmpOnePole.h"

namespace pvl
{
    /** One band of one pass of the amp-head tone stack: two high-passes at the low corner and
        two low-passes at the high corner, scaled by the band gain. Its one-zero smoothers at
        the same corners carry the stack's dry path past the band.
    */
    class AmpToneBand
    {
    public:
        AmpToneBand (double lowHz = 1.0, double highHz = 1.0);

        /** Sets both corners; the filters are recomputed at their rate and cleared. */
        void setCorners (double lowHz, double highHz) noexcept;

        void prepare (double rate) noexcept;
        void reset() noexcept;

        /** The band path: gain x LP_high (LP_high (HP_low (HP_low (x)))). */
        double process (double x) noexcept
        {
            return gain * lowPasses[1].lp (lowPasses[0].lp (highPasses[1].hp (highPasses[0].hp (x))));
        }

        /** The dry path through the band's smoothers: two at the low corner, two at the high one. */
        double processDry (double x) noexcept
        {
            return highSmooth[1].z (highSmooth[0].z (lowSmooth[1].z (lowSmooth[0].z (x))));
        }

        void setGain (double newGain) noexcept          { gain = newGain; }
        double getGain() const noexcept                 { return gain; }

    private:
        double gain = 0.0;
        AmpOnePole highPasses[2], lowSmooth[2];         // at the low corner
        AmpOnePole lowPasses[2], highSmooth[2];         // at the high corner
    };
}
