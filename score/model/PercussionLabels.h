#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The drum-kit piece 1..18 of a General MIDI percussion note (the notation staff place of
        drum notes); -1 for notes without a piece. */
    int getDrumKitPieceIndex (int note) noexcept;

    /** The two- or three-letter label of a General MIDI percussion note ("Bd", "Sn", ...);
        empty for notes without one. */
    juce::String getPercussionAbbreviation (int note);
}
