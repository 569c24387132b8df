#pragma once

#include "playback/effects/AmpOnePole.h"

namespace pvl
{
    /** The linear front of the amp-head engine, before the pre-gain: input coupling (eight
        high-passes), the bright switch (six more and a gain of 1.92), a two-pass mid network
        and a final low-pass. Runs at the engine's oversampled rate.
    */
    class AmpInputStage
    {
    public:
        static constexpr double brightGain = 1.92;
        static constexpr double outputCorner = 7500.0;

        AmpInputStage (double couplingHz, double brightHz, double midHighHz, double midLowHz,
                       double midMix, double midGain);

        /** Every filter takes the rate (at least 44100); then the state is cleared. */
        void prepare (double rate) noexcept;
        void reset() noexcept;

        double process (double u) noexcept;

        void setBright (bool shouldBeBright) noexcept   { bright = shouldBeBright; }
        bool isBright() const noexcept                  { return bright; }

    private:
        bool bright = false;
        AmpOnePole coupling[8];
        AmpOnePole brightFilters[6];
        AmpOnePole midHigh[2], midLow[2], smoothLow[2], smoothHigh[2];
        AmpOnePole outputFilters[4];
        double midMix;
        double midGain;
    };
}
