#pragma once

#include "playback/effects/AmpOnePole.h"

#include <memory>

namespace pvl
{
    /** The level-dependent comb colouring of the amp-head engine, at the base rate.

        Six taps at odd multiples of a 0.75 ms spacing, weighted 6 down to 1 with alternating
        signs, add a comb whose depth falls from 0.192 in quiet passages to 0.0012 at full level
        and scales with the output level. The delay buffer is the engine's only allocation; it
        is made by prepare().
    */
    class AmpComb
    {
    public:
        static constexpr int tapCount = 12;
        static constexpr double weightStart = 6.0;
        static constexpr double maximumRate = 16777216.0;

        AmpComb (double initialDepth, double delaySeconds, double inputCorner, double outputCorner);
        ~AmpComb();

        /** The depths at silence and at full level. */
        void setDepthRange (double atSilence, double atFullLevel) noexcept;

        /** Takes the rate (at least 44100, at most 2^24), sizes and clears the buffer. Allocates. */
        void prepare (double newRate);

        /** Clears the output and both followers; the buffer keeps its content. */
        void reset() noexcept;

        /** Follows the input level x and sets the current depth from it. */
        void followInput (double x) noexcept;

        /** Runs one sample. */
        double process (double y) noexcept;

        int getSpacing() const noexcept                 { return spacing; }
        int getBufferLength() const noexcept            { return bufferLength; }
        int getWrapLength() const noexcept              { return wrapLength; }
        double getDepth() const noexcept                { return depth; }
        double getRate() const noexcept                 { return rate; }

    private:
        double depthAtSilence = 0.192, depthAtFullLevel = 0.0012;
        double depth;
        double delayTime;
        AmpOnePole inputFollower, outputFollower;
        double rate = 44100.0;
        std::unique_ptr<double[]> buffer;
        int bufferLength = 0;
        int wrapLength = 1;
        int spacing = 0;
        int position = 0;
        double output = 0.0;
    };
}
