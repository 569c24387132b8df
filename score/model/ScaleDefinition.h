#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <bitset>

namespace pvl
{
    /** One entry of the scale table: a display name and the chromatic degrees it contains, as
        comma-separated numbers 1..12 (1 the key note, n the note n - 1 semitones above it). */
    struct ScaleDefinition
    {
        const char* name;
        const char* degrees;
    };

    /** The number of entries of the scale table. */
    constexpr int numScaleDefinitions = 90;

    /** The scales, modes and arpeggios the instrument panels can show, in the order offered. */
    extern const std::array<ScaleDefinition, numScaleDefinitions> scaleDefinitions;

    /** The semitones above the key that the entry of the given index contains (bit n for n
        semitones); none for index -1 or any index outside the table. */
    std::bitset<12> getScalePitchClasses (int index);
}
