#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The drum-kit piece 1..18 of a General MIDI percussion note (the notation staff place of
        drum notes); -1 for notes without a piece. */
    int getDrumKitPieceIndex (int note) noexcept;

    /** The note-head kind of a General MIDI percussion note on the notation staff: 0 oval (every
        note not listed otherwise), 1 cross, 2 solid cross, 3 circled cross, 4 diamond, 5 triangle
        with its apex up, 6 triangle with its apex down. */
    int getPercussionNoteHead (int note) noexcept;

    /** The two- or three-letter label of a General MIDI percussion note ("Bd", "Sn", ...); the
        note number as decimal text for notes without one. */
    juce::String getPercussionAbbreviation (int note);

    /** The note of the first sound of the percussion table whose drum-kit piece is the given
        one; -1 for a piece of 0 or less or one that no sound has. */
    int getPercussionNoteForPiece (int piece);
}
