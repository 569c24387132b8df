#include "playback/graph/AudioGraphRenderingOp.h"

namespace pvl
{
    ProcessBufferOp::ProcessBufferOp (const PluginGraphNode::Ptr& n, const juce::Array<int>& channels, int midiBuffer,
                                      juce::AudioBuffer<float>& scratch)
        : node (n), processor (n->getProcessor()), channelList (channels), midiBufferIndex (midiBuffer),
          fullSize (scratch.getNumSamples())
    {
        channelPointers.calloc ((size_t) channels.size() + 1);

        for (int i = 0; i < channels.size(); ++i)
            channelPointers[i] = scratch.getWritePointer (channels.getUnchecked (i));

        view.setDataToReferTo (channelPointers.get(), channels.size(), fullSize);
    }

    void ProcessBufferOp::perform (juce::AudioBuffer<float>& scratch, const juce::OwnedArray<juce::MidiBuffer>& midi, int n)
    {
        // The processor writes the scratch channels through the view.
        scratch.setNotClear();
        render (*midi.getUnchecked (midiBufferIndex), n);
    }

    void ProcessBufferOp::narrowTo (int n)
    {
        if (n < view.getNumSamples())
            view.setSize (channelList.size(), n, true, false, true);   // shrinking keeps the pointers
        else
            view.setDataToReferTo (channelPointers.get(), channelList.size(), juce::jmin (n, fullSize));
    }

    void ProcessBufferOp::performReplacing (juce::AudioBuffer<float>& scratch, const juce::OwnedArray<juce::MidiBuffer>& midi, int n)
    {
        if (! node->isRemoved())
        {
            scratch.setNotClear();
            render (*midi.getUnchecked (midiBufferIndex), n);
            return;
        }

        for (int i = 0; i < channelList.size(); ++i)
            juce::FloatVectorOperations::clear (channelPointers[i], juce::jmin (n, fullSize));
    }
}
