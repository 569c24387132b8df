#pragma once

#include "playback/graph/PluginGraphNode.h"

#include <vector>

namespace pvl
{
    /** One step of a graph's render sequence, run on the audio thread on the sequence's own
        scratch channels and MIDI buffers. The operations are tiny and always built together
        by the graph's sequence compiler, so they share this header. None allocates or locks.
    */
    class AudioGraphRenderingOp
    {
    public:
        virtual ~AudioGraphRenderingOp() = default;

        virtual void perform (juce::AudioBuffer<float>& scratch, const juce::OwnedArray<juce::MidiBuffer>& midiBuffers,
                              int numSamples) = 0;
    };

    /** Clears one scratch channel. */
    class ClearChannelOp final : public AudioGraphRenderingOp
    {
    public:
        explicit ClearChannelOp (int c) noexcept : channel (c) {}
        void perform (juce::AudioBuffer<float>& scratch, const juce::OwnedArray<juce::MidiBuffer>&, int n) override
        {
            if (! scratch.hasBeenCleared())
                scratch.clear (channel, 0, n);
        }
        const int channel;
    };

    /** Copies one scratch channel into another. */
    class CopyChannelOp final : public AudioGraphRenderingOp
    {
    public:
        CopyChannelOp (int src, int dst) noexcept : source (src), dest (dst) {}
        void perform (juce::AudioBuffer<float>& scratch, const juce::OwnedArray<juce::MidiBuffer>&, int n) override
        {
            if (! scratch.hasBeenCleared())
                scratch.copyFrom (dest, 0, scratch, source, 0, n);
        }
        const int source, dest;
    };

    /** Adds one scratch channel into another. */
    class AddChannelOp final : public AudioGraphRenderingOp
    {
    public:
        AddChannelOp (int src, int dst) noexcept : source (src), dest (dst) {}
        void perform (juce::AudioBuffer<float>& scratch, const juce::OwnedArray<juce::MidiBuffer>&, int n) override
        {
            scratch.addFrom (dest, 0, scratch, source, 0, n);
        }
        const int source, dest;
    };

    /** Empties one MIDI buffer. */
    class ClearMidiBufferOp final : public AudioGraphRenderingOp
    {
    public:
        explicit ClearMidiBufferOp (int b) noexcept : buffer (b) {}
        void perform (juce::AudioBuffer<float>&, const juce::OwnedArray<juce::MidiBuffer>& midi, int) override
        {
            midi.getUnchecked (buffer)->clear();
        }
        const int buffer;
    };

    /** Replaces one MIDI buffer's events with those of another (within its reserved space). */
    class CopyMidiBufferOp final : public AudioGraphRenderingOp
    {
    public:
        CopyMidiBufferOp (int src, int dst) noexcept : source (src), dest (dst) {}
        void perform (juce::AudioBuffer<float>&, const juce::OwnedArray<juce::MidiBuffer>& midi, int) override
        {
            auto* s = midi.getUnchecked (source);
            auto* d = midi.getUnchecked (dest);

            if (s != d)
            {
                d->clear();
                d->addEvents (*s, 0, -1, 0);
            }
        }
        const int source, dest;
    };

    /** Appends one MIDI buffer's events of the block to another. */
    class AddMidiBufferOp final : public AudioGraphRenderingOp
    {
    public:
        AddMidiBufferOp (int src, int dst) noexcept : source (src), dest (dst) {}
        void perform (juce::AudioBuffer<float>&, const juce::OwnedArray<juce::MidiBuffer>& midi, int n) override
        {
            midi.getUnchecked (dest)->addEvents (*midi.getUnchecked (source), 0, n, 0);
        }
        const int source, dest;
    };

    /** Delays one scratch channel by a fixed number of samples through a ring that keeps its
        contents from block to block. */
    class DelayChannelOp final : public AudioGraphRenderingOp
    {
    public:
        DelayChannelOp (int c, int delaySamples)
            : ring ((size_t) delaySamples + 1, 0.0f), channel (c), ringSize (delaySamples + 1), writeIndex (delaySamples) {}

        void perform (juce::AudioBuffer<float>& scratch, const juce::OwnedArray<juce::MidiBuffer>&, int n) override
        {
            delay (scratch.getWritePointer (channel), n);
        }

        /** Delays n samples of one channel in place. */
        void delay (float* data, int n) noexcept
        {
            auto* r = ring.data();

            for (int i = 0; i < n; ++i)
            {
                r[writeIndex] = data[i];
                data[i] = r[readIndex];

                if (++readIndex == ringSize)  readIndex = 0;
                if (++writeIndex == ringSize) writeIndex = 0;
            }
        }

        std::vector<float> ring;
        const int channel, ringSize;
        int readIndex = 0, writeIndex;
    };

    /** Runs one node's processor on its scratch channels and MIDI buffer. The channel view is
        made when the sequence is built; the audio thread only narrows it to the block. */
    class ProcessBufferOp final : public AudioGraphRenderingOp
    {
    public:
        ProcessBufferOp (const PluginGraphNode::Ptr& node, const juce::Array<int>& channels, int midiBuffer,
                         juce::AudioBuffer<float>& scratch);

        void perform (juce::AudioBuffer<float>& scratch, const juce::OwnedArray<juce::MidiBuffer>& midi, int n) override;

        /** For a processor that overwrites every sample of its channels, run without clearing
            them first: a removed node's channels are cleared instead of processed. */
        void performReplacing (juce::AudioBuffer<float>& scratch, const juce::OwnedArray<juce::MidiBuffer>& midi, int n);

        /** What perform does, for the graph's render loop, which has resolved the MIDI buffer
            and does not keep the scratch buffer's marked-clear state. */
        void render (juce::MidiBuffer& midi, int n)
        {
            if (n != view.getNumSamples())
                narrowTo (n);

            view.setNotClear();

            if (! node->isRemoved())
                processor->processBlock (view, midi);
        }

        const PluginGraphNode::Ptr node;
        juce::AudioProcessor* const processor;
        const juce::Array<int> channelList;
        const int midiBufferIndex;

    private:
        void narrowTo (int n);

        juce::HeapBlock<float*> channelPointers;
        juce::AudioBuffer<float> view;
        int fullSize;
    };
}
