#pragma once

#include "dsp/FilterBase.h"
#include "dsp/FilterSection.h"
#include "dsp/WaveShaper.h"

#include <memory>

namespace cmn
{
    /** The multi-model distortion pedal of the internal effects. Each channel holds seven filter
        stages that the chosen model (0 to 7) reconfigures, a fixed low-pass after the first
        shaper and two wave shapers; each model has its own signal chain and its own rules for
        level, treble, middle, bass and drive. A model number outside 0..7 passes the signal
        through untouched.
    */
    class FilterStomp : public FilterBase
    {
    public:
        /** Parameter indices; treble, middle and bass accept negative values. */
        enum Parameter
        {
            level = 0,
            treble = 1,
            middle = 2,
            bass = 3,
            drive = 4,
            model = 5,
            numParameters = 6
        };

        /** Number of models. */
        static constexpr int numModels = 8;

        /** Number of factory presets. */
        static constexpr int numPresets = 8;

        /** Builds a stomp running preset 1 (model 1). */
        FilterStomp (float sampleRate, int blockSize);

        /** Destructor. */
        ~FilterStomp() override;

        //==============================================================================
        /** Stores the rate and restarts the drive ramps at it. */
        void setSampleRate (float newSampleRate) override;

        /** Clears every stage and resets the shapers. */
        void reset() override;

        /** Processes one block through the current model's chain. */
        void processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) override;

        /** Sets a parameter, then applies the model's rules for the tone controls and drive. */
        void setParameter (int index, int value) override;

        /** Returns a parameter's value, 0 for unknown indices. */
        int getParameter (int index) const override;

        /** Loads a factory preset and clears the signal state. */
        void setPreset (int index) override;

    private:
        static constexpr int numStages = 8;     // seven model stages and the fixed low-pass

        struct Channel
        {
            FilterSection stages[numStages];    // stage n of the model table is stages[n - 1]
            std::unique_ptr<WaveShaper> firstShaper, secondShaper;
            WaveShaper::Amount driveAmount;
        };

        void configureModel (int modelNumber);
        void updateModelSettings();
        void setStageFrequency (int stage, float hz);
        void processChannel (Channel& channel, float* x, int n);

        int values[numParameters] {};
        float levelGain = 0.0f, trebleMix = 0.0f, middleMix = 0.0f, bassMix = 0.0f, driveGain = 0.0f;
        int modelNumber = 0;
        float feedA = 0.0f, feedB = 0.0f, feedC = 0.0f, stage3Mix = 0.0f, stage4Mix = 0.0f;
        float trebleScale = 0.0f, middleScale = 0.0f, bassScale = 0.0f;
        Channel left, right;
        WaveShaper::Amount fixedAmount1, fixedAmount20, fixedAmount25;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterStomp)
    };
}
