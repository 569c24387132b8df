#include "app/MasterOutputMeter.h"

namespace cmn
{
    MasterOutputMeter::MasterOutputMeter()
    {
        gain.reset (gainRampSamples);
        gain.setCurrentAndTargetValue (1.0f);

        for (auto& level : levels)
            level = std::make_unique<pvl::LevelMeasurement> (levelDecayPerSample);
    }

    float MasterOutputMeter::getLevel (int channel) const noexcept
    {
        return juce::isPositiveAndBelow (channel, numMeteredChannels) ? levels[(size_t) channel]->getLevel() : 0.0f;
    }

    int MasterOutputMeter::getOverloadCounter (int channel) const noexcept
    {
        return juce::isPositiveAndBelow (channel, numMeteredChannels) ? overloadCounters[(size_t) channel].load() : 0;
    }

    void MasterOutputMeter::prepare (double sampleRate) noexcept
    {
        if (sampleRate > 0.0)
            overloadHoldSamples = juce::roundToInt (sampleRate * overloadHoldSeconds);
    }

    void MasterOutputMeter::process (float* const* channels, int numChannels, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;

        const auto target = gainTarget.load();

        if (target != gain.getTargetValue())
            gain.setTargetValue (target);

        if (gain.isSmoothing())
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto g = gain.getNextValue();

                for (int ch = 0; ch < numChannels; ++ch)
                    if (channels[ch] != nullptr)
                        channels[ch][i] *= g;
            }
        }
        else if (const auto g = gain.getCurrentValue(); g != 1.0f)
        {
            for (int ch = 0; ch < numChannels; ++ch)
                if (channels[ch] != nullptr)
                    juce::FloatVectorOperations::multiply (channels[ch], g, numSamples);
        }

        for (int ch = 0; ch < numMeteredChannels; ++ch)
        {
            const float* samples = ch < numChannels ? channels[ch] : nullptr;
            levels[(size_t) ch]->update (numSamples, samples);

            auto counter = juce::jmax (0, overloadCounters[(size_t) ch].load() - numSamples);

            if (samples != nullptr)
            {
                const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);

                if (juce::jmax (-range.getStart(), range.getEnd()) >= overloadMagnitude)
                    counter = overloadHoldSamples;
            }

            overloadCounters[(size_t) ch].store (counter);
        }
    }
}
