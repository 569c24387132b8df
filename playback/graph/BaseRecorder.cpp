#include "playback/graph/BaseRecorder.h"

namespace cmn
{
    void BaseRecorder::setChannelMap (int recorderChannel, int sourceBits, int blockChannel)
    {
        if (recorderChannel < 0)
            return;

        if ((int) channelMap.size() <= recorderChannel)
            channelMap.resize ((size_t) recorderChannel + 1);

        for (auto& m : channelMap[(size_t) recorderChannel])
            if (m.sourceBits == 0 || m.sourceBits == sourceBits)
            {
                m = { sourceBits, blockChannel };
                return;
            }
    }

    void BaseRecorder::startMix (int numChannels, int maxBlockSize)
    {
        mix.setSize (juce::jmax (1, numChannels), juce::jmax (1, maxBlockSize));
        mix.clear();

        if ((int) channelMap.size() < numChannels)
            channelMap.resize ((size_t) numChannels);
    }

    void BaseRecorder::setBlockLength (int numSamples) noexcept
    {
        blockLength.store (juce::jlimit (0, mix.getNumSamples(), numSamples));
    }

    void BaseRecorder::addToMix (const juce::AudioBuffer<float>& block, int sourceBits) noexcept
    {
        const auto length = juce::jmin (blockLength.load(), block.getNumSamples());

        if (length <= 0 || (sourceBits & sourceMask.load()) == 0)
            return;

        for (int r = 0; r < mix.getNumChannels() && r < (int) channelMap.size(); ++r)
        {
            for (const auto& m : channelMap[(size_t) r])
            {
                if (m.sourceBits == 0 || (m.sourceBits & sourceBits) == 0)
                    continue;

                if (juce::isPositiveAndBelow (m.blockChannel, block.getNumChannels()))
                    mix.addFrom (r, 0, block, m.blockChannel, 0, length);

                break;
            }
        }
    }
}
