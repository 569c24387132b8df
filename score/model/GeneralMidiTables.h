#pragma once

#include "score/model/MidiInstrument.h"
#include "score/model/MidiInstrumentGroup.h"
#include "score/model/MidiPercussion.h"
#include <vector>

namespace pvl
{
    /** The instrument list, indexed by instrument code: 0 the drum kit, 1..128 the General MIDI
        programs 0..127. Built on first use, never changed. */
    const std::vector<MidiInstrument>& getMidiInstruments();

    /** The sixteen instrument groups of the instrument chooser, in display order. */
    const std::vector<MidiInstrumentGroup>& getMidiInstrumentGroups();

    /** The group with exactly this name, or null. */
    const MidiInstrumentGroup* findMidiInstrumentGroup (const juce::String& name);

    /** The 28 drum-kit sounds in the order the instrument panels list them. */
    const std::vector<MidiPercussion>& getMidiPercussions();

    /** The drum-kit sound of a MIDI key, or null when the list has none. */
    const MidiPercussion* findMidiPercussion (int note);
}
