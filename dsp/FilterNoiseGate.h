#pragma once

#include "dsp/FilterBase.h"
#include "dsp/FilterSection.h"

namespace cmn
{
    /** The noise gate of the internal effects: each channel is band-limited by a low-pass and a
        high-pass section, then both channels are multiplied by one smoothed gain that follows a
        shared envelope below the threshold along an exponential curve (no hard switch).

        Its parameters are in natural units (dB, ms, Hz, sixths of a dB).
    */
    class FilterNoiseGate : public FilterBase
    {
    public:
        /** Parameter indices. */
        enum Parameter
        {
            threshold = 0,      // dB
            shape = 1,          // steepness of the curve below the threshold
            attack = 2,         // ms
            release = 3,        // ms
            lowPass = 4,        // corner, Hz
            highPass = 5,       // corner, Hz
            outputGainSixths = 6, // output gain in sixths of a dB
            numParameters = 7
        };

        /** Number of factory presets. */
        static constexpr int numPresets = 3;

        /** Builds a gate running preset 0. */
        FilterNoiseGate (float sampleRate, int blockSize);

        /** Destructor. */
        ~FilterNoiseGate() override;

        //==============================================================================
        /** Clears the sections, envelope and gain, and takes the current sample rate for later
            attack and release settings. */
        void reset() override;

        /** Gates one block. */
        void processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) override;

        /** Sets a parameter in its natural unit. */
        void setParameter (int index, int value) override;

        /** Returns a parameter's value, 0 for unknown indices. */
        int getParameter (int index) const override;

        /** Loads a factory preset. */
        void setPreset (int index) override;

        //==============================================================================
        /** The gain applied to the last sample, before the output gain. */
        float getGain() const noexcept                      { return gain; }

    private:
        int values[numParameters] {};
        float detectionSampleRate = 44100.0f;
        float thresholdLin = 1.0f, inverseThreshold = 1.0f;
        float curve = 1.0f, offset = 1.0f;
        float attackCoeff = 1.0f, releaseCoeff = 1.0f;
        float outputGain = 1.0f;
        float envelope = 0.0f, gain = 0.0f;
        FilterSection lowPassLeft, lowPassRight, highPassLeft, highPassRight;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterNoiseGate)
    };
}
