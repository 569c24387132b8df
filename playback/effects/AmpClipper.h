#pragma once

#include "playback/effects/AmpOnePole.h"

namespace pvl
{
    /** One drive stage of an amp-head channel: a band-limited feedback path and a direct path
        feed an exponential soft clipper whose tone is cross-faded by the channel's sag
        detector, mixed with a filtered clean path and tilted by the input level.

        All 78 filters run at the engine's oversampled rate; everything is double precision.
    */
    class AmpClipper
    {
    public:
        /** The constants of one clipper type. */
        struct Type
        {
            double inputDrive, inputScale, outputGain, feedbackGain, directGain, morphGain,
                   drive, base, cleanMix, tiltLow, tiltHigh;
        };

        /** The constants of type 1, 2 or 3; any other type takes those of type 1. */
        static const Type& getTypeConstants (int type) noexcept;

        AmpClipper();

        /** Takes a type's constants and clears the state; the filters keep their rate. */
        void setType (int newType) noexcept;
        int getType() const noexcept                    { return type; }

        /** Every filter takes the rate; the state is cleared. */
        void prepare (double rate) noexcept;

        /** Clears every filter, the feedback and the clean value. */
        void reset() noexcept;

        /** One sub-sample: input x and the sag output k; returns the stage's output. */
        double process (double x, double k) noexcept;

        void setBlend (double newBlend) noexcept        { blend = newBlend; }
        double getBlend() const noexcept                { return blend; }

    private:
        template <int N> static void prepareAll (AmpOnePole (&filters)[N], double rate) noexcept;
        template <int N> static void resetAll (AmpOnePole (&filters)[N]) noexcept;

        int type = 1;
        Type k;
        double blend = 0.5;
        double feedback = 0.0;
        double clean = 0.0;

        AmpOnePole level[2];                        // LP12
        AmpOnePole bandHigh[4], bandLow[4];         // HP500, LP5000
        AmpOnePole loopHigh[4], loopLow[4];         // HP12, LP1200
        AmpOnePole feedbackLow[4];                  // LP5000
        AmpOnePole directLow[4];                    // LP7120
        AmpOnePole morphLow[4], morphHigh[4];       // LP5000, LP12000
        AmpOnePole morphSmoothHigh[4], morphSmoothLow[4];  // Z12000, Z5000
        AmpOnePole shapeLevel[4], shapeCurve[4], shapeSign[4];  // LP14250, Z14250, Z14250
        AmpOnePole cleanHigh[4], cleanLow[4];       // HP12, LP5000
        AmpOnePole tiltLow[4], tiltSmooth[4];       // LP120, Z120
        AmpOnePole outputHigh[4], outputLow[4];     // HP12, LP9000
    };
}
