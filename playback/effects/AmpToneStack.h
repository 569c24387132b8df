#pragma once

#include "playback/effects/AmpToneBand.h"

namespace pvl
{
    /** The five tone controls of the amp-head engine, after the post-gain: bass, middle and
        treble bands added to a dry path, then presence and contour bands added to theirs, the
        whole run three times in series, then band-limited between 35 Hz and 12 kHz.

        A control x (0 .. 1) maps linearly onto its band gain; the getters give the band gain.
    */
    class AmpToneStack
    {
    public:
        enum Control { bass = 0, middle, treble, presence, contour, numControls };

        static constexpr int numPasses = 3;
        static constexpr double outputGain = 0.25023;

        struct Range { double atZero, atOne, lowHz, highHz; };
        static const Range ranges[numControls];

        AmpToneStack();

        void prepare (double rate) noexcept;
        void reset() noexcept;
        double process (double x) noexcept;

        /** Sets a control from x: band gain = (1 - x) at-zero + x at-one (x is not limited). */
        void setControl (int control, double x) noexcept;

        /** The stored band gain of a control. */
        double getBandGain (int control) const noexcept     { return gains[control]; }

    private:
        double gains[numControls] {};
        AmpToneBand bands[numControls][numPasses];
        AmpOnePole highPasses[8];                   // HP35
        AmpOnePole lowPasses[8];                    // LP12000
    };
}
