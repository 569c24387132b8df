#pragma once

#include "dsp/FilterBase.h"

namespace cmn
{
    /** The dynamic-range compressor of the internal effects: a soft-knee gain curve, an envelope
        follower whose attack and release change near full scale, optional peak-hold detection
        with output clipping, linked or independent stereo detection, and automatic make-up gain.

        Its parameters are in natural units (dB, ms, plain ratio) rather than 0..127.
    */
    class FilterCompressor : public FilterBase
    {
    public:
        /** Parameter indices. */
        enum Parameter
        {
            threshold = 0,      // dB
            ratio = 1,          // input dB per output dB above the knee
            level = 2,          // output level, dB
            attack = 3,         // ms
            release = 4,        // ms
            autoMakeUp = 5,     // 0/1
            knee = 6,           // knee width as knee / 100.1 of the threshold's magnitude
            independent = 7,    // 0 = linked detection, 1 = one detector per side
            peakMode = 8,       // 0/1: peak-hold detection and clipping at +-0.999
            numParameters = 9
        };

        /** Number of factory presets. */
        static constexpr int numPresets = 7;

        /** Builds a compressor running preset 2. */
        FilterCompressor (float sampleRate, int blockSize);

        /** Destructor. */
        ~FilterCompressor() override;

        //==============================================================================
        /** Clears the peaks and returns the gains to 1; the envelopes run on. */
        void reset() override;

        /** Compresses one block. */
        void processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) override;

        /** Sets a parameter in its natural unit and recomputes the curve. */
        void setParameter (int index, int value) override;

        /** Returns a parameter's value, 0 for unknown indices. */
        int getParameter (int index) const override;

        /** Loads a factory preset. */
        void setPreset (int index) override;

        //==============================================================================
        /** The static curve: the gain (linear, output gain included) for a steady level in dB. */
        float getGainForLevel (float levelDb) const noexcept;

        /** The linear gain applied after the curve (level, and make-up when on). */
        float getOutputGain() const noexcept                { return outputGain; }

    private:
        struct Detector
        {
            float peak = 0.0f;
            int holdCounter = 0;
            float envelope = 0.0f;
            float levelDb = 0.0f;
            float gain = 1.0f;
            float previousGain = 1.0f;
            float appliedGain = 1.0f;
        };

        void updateCurve() noexcept;
        void runDetector (Detector& d, float input) noexcept;
        void holdPeak (Detector& d, float sample) noexcept;

        int values[numParameters] {};
        float attackCoeff = 1.0f, releaseCoeff = 1.0f;
        float slope = 1.0f, width = 0.0f, kneeTop = 0.0f, makeUpDb = 0.0f, outputGain = 1.0f;
        bool compressing = true;
        int holdLength = 0;
        Detector left, right;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterCompressor)
    };
}
