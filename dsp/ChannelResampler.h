#pragma once

#include "dsp/FastResampler.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace cmn
{
    /** The return path of one channel between the audio device's rate and a fixed base rate:
        one fast resampler converts each device block into the base rate, the caller processes
        the work buffer, and a second one converts it back into the device block.

        While the device runs at the base rate the path is inactive and the caller works on the
        device block directly.
    */
    class ChannelResampler
    {
    public:
        /** A path for one channel of the caller's buffers, around the given base rate. */
        ChannelResampler (int channel, double baseRate);

        /** Destructor. */
        virtual ~ChannelResampler();

        /** Prepares for a device rate and block size; allocates, so it runs before the audio starts. */
        void prepare (double deviceRate, int deviceBlockSize);

        /** Redesigns both resamplers with the stored rate and block size. */
        void configure();

        /** Converts the channel of a device block into the base rate; returns the work buffer's
            samples and sets numProduced to the count written there. */
        float* processIn (const juce::AudioBuffer<float>& deviceBlock, int& numProduced) noexcept;

        /** Converts numSamples base-rate samples back into the channel of a device block. */
        void processOut (const float* samples, int numSamples, juce::AudioBuffer<float>& deviceBlock) noexcept;

        /** Marks the path inactive, when the audio stops. */
        void deactivate() noexcept                              { active = false; }

        //==============================================================================
        /** True while the device rate differs from the base rate. */
        bool isActive() const noexcept                          { return active; }

        /** Samples per block at the base rate. */
        int getBaseBlockSize() const noexcept                   { return baseBlock; }

        /** The resampler of the way in. */
        FastResampler& getIntoBaseResampler() noexcept          { return intoBase; }

        /** The resampler of the way out. */
        FastResampler& getOutOfBaseResampler() noexcept         { return outOfBase; }

        /** Half-length of both resamplers' filters. */
        static constexpr unsigned taps = 32;

    private:
        double deviceRate = 0.0;
        int deviceBlock = 0;
        int channel;
        double baseRate;
        int baseBlock = 0;
        int carriedOver = 0;
        bool active = false;
        juce::AudioBuffer<float> workBuffer;
        FastResampler intoBase;
        FastResampler outOfBase;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelResampler)
    };
}
