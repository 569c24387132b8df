#pragma once

#include "dsp/FilterBase.h"

namespace pvl
{
    /** The feedback echo of the "Echo" effect: one comb per channel with a fixed delay of 12000
        samples, y[t] = x[t] + feedback x y[t - 12000]. Channels above 1 share delay channel 1. */
    class FilterEcho : public cmn::FilterBase
    {
    public:
        static constexpr int delayLength = 12000;
        static constexpr float defaultFeedback = 0.36f;

        FilterEcho (float sampleRate, int blockSize);
        ~FilterEcho() override;

        float getFeedback() const noexcept              { return feedback; }
        void setFeedback (float newFeedback) noexcept   { feedback = newFeedback; }

        /** The shared read and write index of the delay channels. */
        int getPosition() const noexcept                { return position; }

        //==============================================================================
        void reset() override;
        void process (juce::AudioBuffer<float>& buffer, int inputChannels) override;
        void setParameter (int, int) override           {}
        int getParameter (int) const override           { return 0; }
        void setPreset (int index) override;

    private:
        juce::AudioBuffer<float> delay { 2, delayLength };
        int position = 0;
        float feedback = defaultFeedback;

        JUCE_DECLARE_NON_COPYABLE (FilterEcho)
    };
}
