#pragma once

#include <juce_core/juce_core.h>
#include <vector>

namespace cmn
{
    /** A modulated delay line of the chorus: the delay time is smoothed per sample and read with
        third-order Lagrange interpolation, then blended with the (equally interpolated) input.
    */
    class ChorusDelayLine
    {
    public:
        /** Allocates the memory for delays up to maxSeconds and clears it. */
        ChorusDelayLine (float sampleRate, float maxSeconds);

        /** Destructor. */
        ~ChorusDelayLine();

        /** Writes one sample and returns the blend of the delayed and the direct signal. */
        float process (float input, float delaySeconds) noexcept;

        /** Sets the blend from x in -1..1: dry = |x|, wet = 1 - |x|, negated when x < 0. */
        void setMix (float x) noexcept;

        /** Sets the time constant of the delay-time smoothing. */
        void setSmoothingTime (float seconds) noexcept;

        /** Zeroes the memory and histories; the smoothing time goes back to 0.25 s. */
        void clear() noexcept;

        float getDry() const noexcept                       { return dry; }
        float getWet() const noexcept                       { return wet; }

        /** The current delay after smoothing, in samples (plus the one of the read position). */
        float getDelaySamples() const noexcept              { return delaySamples; }

    private:
        static float lagrange (const float* newestFirst, float t) noexcept;

        float sampleRate;
        std::vector<float> buffer;
        int length = 1;
        int writePos = 0;
        float maxDelaySamples;
        float smoothedDelay = 0.0f;
        float delaySamples = 0.0f;
        float smoothCoeff = 1.0f, smoothKeep = 0.0f;
        float dry = 0.5f, wet = 0.5f;
        float readHistory[4] {};
        float inputHistory[4] {};
        float fractionHistory[4] {};

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChorusDelayLine)
    };
}
