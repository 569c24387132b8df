#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <array>
#include <vector>

namespace cmn
{
    /** The recorder's mixing tap, in the form the players use: while recording it holds a mix
        buffer and a block length; each player offers its finished block under its source bits
        and the recorder adds the channels its channel map assigns to those bits.

        Set up on the message thread before recording starts (setSourceMask, setChannelMap,
        startMix); addToMix runs on the audio thread and neither allocates nor locks.
    */
    class BaseRecorder
    {
    public:
        BaseRecorder() = default;
        virtual ~BaseRecorder() = default;

        /** The sources the recorder takes. */
        void setSourceMask (int mask) noexcept                          { sourceMask.store (mask); }
        int getSourceMask() const noexcept                              { return sourceMask.load(); }

        /** For recorder channel r, which block channel to take from a source with these bits:
            channelMap[r] maps source bits to a block channel. */
        void setChannelMap (int recorderChannel, int sourceBits, int blockChannel);

        /** Prepares the mix buffer (channels by samples) and sets the block length. */
        void startMix (int numChannels, int maxBlockSize);

        /** Sets the length of the block being mixed (at most the prepared size). */
        void setBlockLength (int numSamples) noexcept;

        /** Ends mixing: no more blocks are taken. */
        void stopMix() noexcept                                         { blockLength.store (0); }

        /** Adds the block's mapped channels into the mix when the bits meet the source mask. */
        void addToMix (const juce::AudioBuffer<float>& block, int sourceBits) noexcept;

        /** The mix (read it between blocks). */
        juce::AudioBuffer<float>& getMix() noexcept                     { return mix; }

    private:
        static constexpr int maxMappedSources = 8;

        struct Mapping { int sourceBits = 0; int blockChannel = -1; };

        std::atomic<int> sourceMask { 0 };
        std::atomic<int> blockLength { 0 };
        juce::AudioBuffer<float> mix;
        std::vector<std::array<Mapping, maxMappedSources>> channelMap;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseRecorder)
    };
}
