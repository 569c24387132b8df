#pragma once

#include "playback/effects/AmpOnePole.h"

namespace pvl
{
    /** The sag detector of an amp-head channel: follows the level of the boosted input above
        120 Hz and its polarity, and gives 0 .. 0.5, which the channel's clippers use to
        cross-fade their tone morph.
    */
    class AmpSag
    {
    public:
        static constexpr double levelScale = 12.0;
        static constexpr double saturationBase = 1200.0;
        static constexpr double levelGain = 0.75;
        static constexpr double levelBase = 120.0;

        AmpSag();

        /** Types 1 to 3 share their constants; the type is kept for the record. */
        void setType (int newType) noexcept             { type = newType; reset(); }
        int getType() const noexcept                    { return type; }

        void prepare (double rate) noexcept;
        void reset() noexcept;

        /** One sub-sample; returns the detector's output. */
        double process (double v) noexcept;

        double getOutput() const noexcept               { return output; }

    private:
        int type = 1;
        double output = 0.0;
        AmpOnePole highPasses[4];                   // HP120
        AmpOnePole polarity[2], saturation[2], level[2];   // LP12
    };
}
