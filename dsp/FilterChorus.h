#pragma once

#include "dsp/ChorusDelayLine.h"
#include "dsp/ChorusLfo.h"
#include "dsp/FilterBase.h"

#include <memory>
#include <vector>

namespace cmn
{
    /** The stereo chorus of the internal effects. It reads the left input only and writes two
        modulated, delayed copies of it to the left and right outputs, steered by one modulator
        with two phases.

        Engine 0 is a short 2 ms delay with linear interpolation and an output balance; engine 1
        (the default) runs two 80 ms interpolating delay lines with smoothed delay times, a
        dry/wet blend and feedback.
    */
    class FilterChorus : public FilterBase
    {
    public:
        /** Parameter indices (values 0..127 unless stated). */
        enum Parameter
        {
            mix = 0,            // dry/wet blend of engine 1
            balance = 1,        // output balance of engine 0
            rate = 2,           // modulation rate, cycles per minute
            randomness = 3,     // amplitude randomness
            shape = 4,          // modulation shape 0..11
            stereoPhase = 5,    // 64 = in phase
            depth = 6,          // 1..170
            delay = 7,          // base delay
            feedback = 8,       // 64 = none
            spare = 9,          // kept and reported only
            delayOff = 10,      // engine 0: one-sample delay
            invert = 11,        // negate both outputs
            engine = 12,        // 0 = short delay, others = delay lines
            numParameters = 13
        };

        /** Number of factory presets. */
        static constexpr int numPresets = 10;

        /** Builds a chorus on engine 1, preset 2 with depth 60 and delay 100. */
        FilterChorus (float sampleRate, int blockSize);

        /** Destructor. */
        ~FilterChorus() override;

        //==============================================================================
        /** Processes one block from the left input. */
        void processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) override;

        /** Sets a parameter. */
        void setParameter (int index, int value) override;

        /** Returns a parameter's value, 0 for unknown indices. */
        int getParameter (int index) const override;

        /** Loads a factory preset (parameters 0 to 11; the engine is kept). */
        void setPreset (int index) override;

        //==============================================================================
        /** The modulator, for inspection. */
        const ChorusLfo& getModulator() const noexcept      { return *modulator; }

        /** Modulation depth in seconds. */
        float getDepthSeconds() const noexcept              { return depthSeconds; }

        /** Base delay in seconds. */
        float getDelaySeconds() const noexcept              { return delaySeconds; }

        /** Feedback factor. */
        float getFeedback() const noexcept                  { return feedbackGain; }

    private:
        void processDelayLines (const float* in, float* outLeft, float* outRight, int n) noexcept;
        void processShortDelay (const float* in, float* outLeft, float* outRight, int n) noexcept;
        float shortDelayTarget (float modulation) const noexcept;
        void applyMix();

        int values[numParameters] {};
        std::unique_ptr<ChorusLfo> modulator;
        std::vector<float> shortBufferLeft, shortBufferRight;
        int shortLength = 1;
        int shortWriteLeft = 0, shortWriteRight = 0;
        float depthSeconds = 0.0f, delaySeconds = 0.0f;
        float feedbackGain = 0.0f;
        float balanceGain = 0.5f;
        int delayOffFlag = 0, invertFlag = 0, engineNumber = 0;
        float previousDelayLeft = 0.0f, currentDelayLeft = 0.0f;
        float previousDelayRight = 0.0f, currentDelayRight = 0.0f;
        float modLeft = 0.5f, modRight = 0.5f;
        float lastOutLeft = 0.0f, lastOutRight = 0.0f;
        std::unique_ptr<ChorusDelayLine> delayLineLeft, delayLineRight;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterChorus)
    };
}
