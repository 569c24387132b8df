#pragma once

#include "dsp/FilterBase.h"
#include "dsp/FilterSection.h"
#include "dsp/WaveShaper.h"

#include <memory>

namespace cmn
{
    /** The overdrive of the internal effects: a pre-gain drives the signal into a wave-shaper
        curve, with a band-limiting low-pass and high-pass pair before or after the shaper, an
        optional octave-down voice made by a sign flip-flop, stereo crossfeed and balance, an
        output level and a fixed 30 Hz high-pass at the output.

        In mono mode both inputs are summed and one shaped channel feeds both outputs; in stereo
        mode each side runs on its own.
    */
    class FilterOverdrive : public FilterBase
    {
    public:
        /** Parameter indices (values 0..127 unless stated; there is no parameter 11). */
        enum Parameter
        {
            resetSwitch = 0,    // setting it to 0 clears the filter memories
            balance = 1,
            crossfeed = 2,      // 127 swaps the sides
            drive = 3,
            level = 4,          // -40 dB at 0, +20 dB at 127
            curve = 5,          // wave-shaper curve 0..29
            invert = 6,
            lowPass = 7,        // Hz
            highPass = 8,       // Hz
            stereo = 9,
            filterPosition = 10,// 0 = band filters after the shaper, others = before
            octave = 12,        // octave-down mix
            numParameters = 13
        };

        /** Number of factory presets. */
        static constexpr int numPresets = 6;

        /** Builds an overdrive running preset 2. */
        FilterOverdrive (float sampleRate, int blockSize);

        /** Destructor. */
        ~FilterOverdrive() override;

        //==============================================================================
        /** Stores the rate and restarts the drive ramps at it (sections and shapers keep theirs). */
        void setSampleRate (float newSampleRate) override;

        /** Clears the filter sections; flip-flops, amounts and shapers keep their state. */
        void reset() override;

        /** Processes one block. */
        void processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) override;

        /** Sets a parameter. */
        void setParameter (int index, int value) override;

        /** Returns a parameter's value, 0 for unknown indices. */
        int getParameter (int index) const override;

        /** Loads a factory preset (parameters 0 to 10). */
        void setPreset (int index) override;

    private:
        struct FlipFlop
        {
            float sign = 1.0f;
            float last = -1.0f;

            float next (float x) noexcept
            {
                if (last < 0.0f && x > 0.0f)
                    sign = -sign;
                last = x;
                return x * sign;
            }
        };

        void processChunk (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n);
        void runBandFilters (float* outLeft, float* outRight, bool rightToo, int n);

        int values[numParameters] {};
        float preGain = 1.0f, outGain = 1.0f, balanceGain = 0.5f, crossfeedGain = 0.0f, octaveMix = 0.0f;
        int curveType = 0, invertFlag = 0, stereoFlag = 0;
        bool filtersBefore = false;

        FilterSection lowPassLeft, lowPassRight, highPassLeft, highPassRight;
        FilterSection octaveLowPassA, octaveLowPassB, outHighPassLeft, outHighPassRight;
        std::unique_ptr<WaveShaper> shaperLeft, shaperRight;
        WaveShaper::Amount amountLeft, amountRight;
        juce::AudioBuffer<float> octaveScratch;
        FlipFlop flipFlopLeft, flipFlopRight;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterOverdrive)
    };
}
