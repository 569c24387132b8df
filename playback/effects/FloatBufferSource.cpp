#include "playback/effects/FloatBufferSource.h"

namespace pvl
{
    void FloatBufferSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
    {
        info.clearActiveBufferRegion();

        if (buffer == nullptr || *buffer == nullptr || info.buffer->getNumChannels() < 1)
            return;

        const auto& samples = (*buffer)->samples;
        const juce::int64 count = std::max<juce::int64> (0, std::min<juce::int64> (info.numSamples, (juce::int64) samples.size() - position));

        if (count > 0)
            info.buffer->copyFrom (0, info.startSample, samples.data() + position, (int) count);

        position += count;
    }
}
