#include "playback/synth/SFMidiSynth.h"

#include "playback/synth/SFMidiSynthEditor.h"

namespace pvl
{
    SFMidiSynth::SFMidiSynth() = default;

    SFMidiSynth::~SFMidiSynth() = default;

    juce::AudioProcessorEditor* SFMidiSynth::createEditor()
    {
        return new SFMidiSynthEditor (*this);
    }
}
