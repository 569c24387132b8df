#pragma once

#include <juce_core/juce_core.h>
#include <array>

namespace pvl
{
    /** The zoom steps of the tablature view, in percent. */
    extern const std::array<int, 11> tablatureZoomSteps;

    /** Note names by letter (C, D, E, F, G, A, B) and accidental (natural, sharp, flat):
        entry 3 x letter + accidental. */
    extern const std::array<const char*, 21> noteNameTable;

    /** The entry of the note-name table for a letter 0..6 and an accidental 0 natural,
        1 sharp, 2 flat (both clamped). */
    juce::String getNoteNameEntry (int letter, int accidental);

    /** The header and footer texts of Guitar Pro 5 page setup, in writing order; the
        placeholders between percent signs are Guitar Pro's own. */
    extern const std::array<const char*, 11> gp5HeaderTexts;

    /** String-colour palettes: entry 0 for notes without a usable string, entries 1..8 for
        strings 1..8, as 32-bit ARGB. The fill colours paint note rectangles, the outline
        colours their borders. */
    extern const std::array<juce::uint32, 9> stringFillColours;
    extern const std::array<juce::uint32, 9> stringOutlineColours;

    /** A third, saturated string palette with the same layout. */
    extern const std::array<juce::uint32, 9> stringSolidColours;

    /** The quick choices for a marker's text, in the order the marker dialog offers them. */
    extern const std::array<const char*, 6> defaultMarkerNames;

    /** The built-in cabinet impulse responses of the internal convolution effect, in order. */
    const juce::StringArray& getCabinetImpulseNames();

    /** The character by which a lyric's text is split into words. */
    inline constexpr char lyricWordSeparator[] = " ";
}
