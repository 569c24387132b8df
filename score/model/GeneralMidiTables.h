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

    /** Instrument codes of the guitar and bass families. */
    constexpr int firstGuitarCode = 25, lastGuitarCode = 32;
    constexpr int firstBassCode = 33, lastBassCode = 40;

    /** True for an instrument code of the guitar family. */
    constexpr bool isGuitarCode (int code) noexcept    { return code >= firstGuitarCode && code <= lastGuitarCode; }

    /** True for an instrument code of the bass family. */
    constexpr bool isBassCode (int code) noexcept      { return code >= firstBassCode && code <= lastBassCode; }
}
