#include "playback/graph/MidiInputPlugin.h"

#include "playback/graph/MidiInputPluginEditor.h"

namespace pvl
{
    MidiInputPlugin::MidiInputPlugin()
        : InternalPluginBase (midiInputNode)
    {
    }

    void MidiInputPlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        InternalPluginBase::processBlock (buffer, midi);
        keyboardState.processNextMidiBuffer (midi, 0, buffer.getNumSamples(), true);
    }

    juce::AudioProcessorEditor* MidiInputPlugin::createEditor()
    {
        return new MidiInputPluginEditor (*this);
    }
}
