// Fuzz target: the saved states of the synth plug-ins, which come inside songs and plug-in sets.
// The first byte chooses the plug-in ("Internal Midi Synth", "SoundFont Loader", "Midi Synth
// Plugin", a click set); the rest is its state block. The state is written back afterwards.

#include "playback/hosting/ChannelGraphPlugin.h"
#include "playback/synth/InternalMidiSynth.h"
#include "playback/synth/MetronomeSynth2.h"
#include "playback/synth/SFMidiSynth.h"

#include <cstddef>
#include <cstdint>

namespace
{
    struct Setup
    {
        // Never shut down: JUCE's own statics are gone by the time this one would be.
        juce::ScopedJuceInitialiser_GUI* juce = new juce::ScopedJuceInitialiser_GUI();
        pvl::InternalMidiSynth* midiSynth = new pvl::InternalMidiSynth (44100.0);
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Setup setup;

    if (size == 0)
        return 0;

    const auto* state = data + 1;
    const int stateSize = (int) size - 1;
    juce::MemoryBlock saved;

    switch (data[0] % 4)
    {
        case 0:
            setup.midiSynth->setStateInformation (state, stateSize);
            setup.midiSynth->getStateInformation (saved);
            break;
        case 1:
        {
            pvl::SFMidiSynth synth;
            synth.setStateInformation (state, stateSize);
            synth.getStateInformation (saved);
            break;
        }
        case 2:
        {
            pvl::ChannelGraphPlugin plugin;
            plugin.setStateInformation (state, stateSize);
            plugin.getStateInformation (saved);
            break;
        }
        default:
        {
            pvl::MetronomeSynth2 synth (true);
            synth.setStateInformation (state, stateSize);
            synth.getStateInformation (saved);
            break;
        }
    }

    return 0;
}
