#include "dsp/ChannelResampler.h"

#include <cmath>
#include <cstring>

namespace cmn
{
    namespace
    {
        constexpr int leadSamples = 2;
    }

    ChannelResampler::ChannelResampler (int channelToConvert, double rate)
        : channel (channelToConvert), baseRate (rate), intoBase (rate), outOfBase (rate)
    {
    }

    ChannelResampler::~ChannelResampler() = default;

    void ChannelResampler::prepare (double newDeviceRate, int newDeviceBlock)
    {
        deviceRate = newDeviceRate;
        deviceBlock = newDeviceBlock;

        if (std::lround (baseRate) == std::lround (deviceRate) || ! (deviceRate > 0.0) || deviceBlock <= 0)
        {
            active = false;
            baseBlock = deviceBlock;
            return;
        }

        active = true;
        baseBlock = (int) std::nearbyint (baseRate / deviceRate * deviceBlock + 0.5);
        workBuffer.setSize (1, 2 * baseBlock);
        workBuffer.clear();

        // The two directions round their block lengths independently; a few base-rate samples of
        // silence ahead of the first block cover the difference, so no device block falls short.
        carriedOver = leadSamples;
        configure();
    }

    void ChannelResampler::configure()
    {
        intoBase.configure (true, taps, deviceRate, deviceBlock);
        outOfBase.configure (false, taps, deviceRate, deviceBlock);
    }

    float* ChannelResampler::processIn (const juce::AudioBuffer<float>& deviceBlockBuffer, int& numProduced) noexcept
    {
        numProduced = 0;

        if (workBuffer.getNumSamples() == 0)
            return nullptr;

        auto* work = workBuffer.getWritePointer (0);

        if (channel >= deviceBlockBuffer.getNumChannels())
            return work;

        // Base-rate samples the way out left unread last time come first, so none is lost.
        const auto room = (std::uint32_t) (workBuffer.getNumSamples() - carriedOver);
        intoBase.inputData = deviceBlockBuffer.getReadPointer (channel);
        intoBase.inputCount = (std::uint32_t) deviceBlockBuffer.getNumSamples();
        intoBase.outputData = work + carriedOver;
        intoBase.outputCount = room;   // the work buffer bounds the output, whatever the block size
        intoBase.process();
        numProduced = carriedOver + (int) (room - intoBase.outputCount);
        carriedOver = 0;
        return work;
    }

    void ChannelResampler::processOut (const float* samples, int numSamples, juce::AudioBuffer<float>& deviceBlockBuffer) noexcept
    {
        if (channel >= deviceBlockBuffer.getNumChannels())
            return;

        outOfBase.inputData = samples;
        outOfBase.inputCount = (std::uint32_t) std::max (0, numSamples);
        outOfBase.outputData = deviceBlockBuffer.getWritePointer (channel);
        outOfBase.outputCount = (std::uint32_t) deviceBlockBuffer.getNumSamples();
        outOfBase.process();

        if (outOfBase.inputCount > 0 && workBuffer.getNumSamples() > 0)
        {
            auto* work = workBuffer.getWritePointer (0);
            carriedOver = (int) std::min<std::uint32_t> (outOfBase.inputCount, (std::uint32_t) workBuffer.getNumSamples() / 2);
            std::memmove (work, outOfBase.inputData, (size_t) carriedOver * sizeof (float));
        }
    }
}
