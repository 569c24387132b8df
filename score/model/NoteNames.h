#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The name of a MIDI note's pitch class with sharps or flats, followed when asked by its
        octave number (note 60 is in the middle-C octave). */
    juce::String getNoteName (int midiNote, bool useSharps, bool withOctave);

    /** The name of a pitch class 0..11 (clamped) with sharps or flats. */
    juce::String getPitchClassName (int pitchClass, bool useSharps);

    /** The twelve pitch-class names with sharps: "C", "C#", "D", ... */
    const juce::StringArray& getSharpNoteNames();

    /** The twelve pitch-class names with flats: "C", "Db", "D", ... */
    const juce::StringArray& getFlatNoteNames();

    /** The octave number given to middle C (3 or 4); 4 until the user's setting is applied. */
    int getMiddleCOctave() noexcept;

    /** Applies the user's middle-C octave setting (limited to 3..4). */
    void setMiddleCOctave (int octave) noexcept;
}
