#pragma once

#include "dsp/FilterBase.h"
#include "playback/effects/AmpHead.h"

#include <memory>

namespace pvl
{
    /** The filter of the "AmpHeadEx" effect: owns an amp-head engine oversampled four times,
        feeds it the left input sample by sample and writes its output times the volume to the
        left output; a right channel is left as it arrived. The effect sets the engine's
        controls directly through getEngine().
    */
    class FilterAmpHead1 : public cmn::FilterBase
    {
    public:
        static constexpr unsigned int oversamplingFactor = 4;
        static constexpr int numPresets = 8;
        static constexpr int presetAtStart = 3;

        FilterAmpHead1 (float sampleRate, int blockSize);
        ~FilterAmpHead1() override;

        AmpHead& getEngine() noexcept                       { return *engine; }
        const AmpHead& getEngine() const noexcept           { return *engine; }

        double getLastInput() const noexcept                { return lastInput; }
        double getLastOutput() const noexcept               { return lastOutput; }

        //==============================================================================
        /** The engine's state is left as it is. */
        void reset() override                               {}
        void processSamples (const float* inLeft, const float* inRight,
                             float* outLeft, float* outRight, int numSamples) override;
        void setParameter (int, int) override               {}
        int getParameter (int) const override               { return 0; }

        /** Stores an index 0 .. 7; the engine is not touched. */
        void setPreset (int index) override;

    private:
        std::unique_ptr<AmpHead> engine;
        double engineRate = AmpHead::minimumSampleRate;
        double lastInput = 0.0, lastOutput = 0.0;

        JUCE_DECLARE_NON_COPYABLE (FilterAmpHead1)
    };
}
