#include "score/model/ScaleDefinition.h"

namespace pvl
{
    const std::array<ScaleDefinition, numScaleDefinitions> scaleDefinitions
    {{
        { "Major Scale", "1,3,5,6,8,10,12" },
        { "Pentatonic Major Scale", "1,3,5,8,10" },
        { "Blues Major Scale", "1,4,6,7,8,10" },
        { "Minor Scale", "1,3,4,6,8,9,11" },
        { "Melodic Minor Scale", "1,3,4,6,8,10,12" },
        { "Harmonic Minor Scale", "1,3,4,6,8,9,12" },
        { "Pentatonic Minor Scale", "1,4,6,8,11" },
        { "Blues Minor Scale", "1,4,6,7,8,11" },
        { "Augmented Scale", "1,4,5,8,9,12" },
        { "Be-Bop Scale", "1,3,5,6,8,10,11,12" },
        { "Chromatic Scale", "1,2,3,4,5,6,7,8,9,10,11,12" },
        { "Whole-Half Scale", "1,3,4,6,7,9,10,12" },
        { "Half-Whole Scale", "1,2,4,5,7,8,10,11" },
        { "Whole Tone Scale", "1,3,5,7,9,11" },
        { "Augmented fifth Scale", "1,3,5,6,8,9,10,12" },
        { "Algerian Scale", "1,3,4,7,8,9,12" },
        { "Arabian Scale", "1,3,5,6,7,9,11" },
        { "Balinese Scale", "1,2,4,8,9" },
        { "Bartok Scale", "1,3,5,7,8,10,11" },
        { "Byzantine Scale", "1,2,5,6,8,9,12" },
        { "Chinese Scale", "1,3,5,8,10" },
        { "Egyptian Scale", "1,3,6,8,11" },
        { "Enigmatic Scale", "1,2,5,7,9,11,12" },
        { "Spanish Scale", "1,2,5,6,8,9,11" },
        { "Spanish 8 Tone Scale", "1,2,4,5,6,7,9,11" },
        { "Ethiopian Scale", "1,3,4,6,8,9,11" },
        { "Gypsy Scale", "1,2,5,6,8,10,11" },
        { "Hungarian Gypsy Scale", "1,3,4,7,8,9,11" },
        { "Hindu Scale", "1,3,5,6,8,9,11" },
        { "Iwato Scale", "1,2,6,7,11" },
        { "Japanese Scale", "1,2,6,8,9" },
        { "Javanese Scale", "1,2,4,6,8,10,11" },
        { "Jewish Scale", "1,2,5,6,8,9,11" },
        { "Hawaiian Scale", "1,3,4,6,8,10,12" },
        { "Hirajoshi Scale", "1,3,4,8,9" },
        { "Hungarian Minor Scale", "1,3,4,7,8,9,12" },
        { "Hungarian Major Scale", "1,4,5,7,8,10,11" },
        { "Kumoi Scale", "1,2,6,8,9" },
        { "Leading Whole Tone Scale", "1,3,5,7,9,11,12" },
        { "Mohammedan Scale", "1,3,4,6,8,9,12" },
        { "Mongolian Scale", "1,3,5,8,10" },
        { "Neapolitan Minor Scale", "1,2,4,6,8,9,12" },
        { "Neapolitan Major Scale", "1,2,4,6,8,10,12" },
        { "Oriental Scale", "1,2,5,6,7,10,11" },
        { "Overtone Scale", "1,3,5,7,8,10,11" },
        { "Pelog Scale", "1,2,4,8,11" },
        { "Persian Scale", "1,2,5,6,7,9,12" },
        { "Ionian Mode", "1,3,5,6,8,10,12" },
        { "Dorian Mode", "1,3,4,6,8,10,11" },
        { "Phrygian Mode", "1,2,4,6,8,9,11" },
        { "Lydian Mode", "1,3,5,7,8,10,12" },
        { "Mixolydian Mode", "1,3,5,6,8,10,11" },
        { "Aeolian Mode", "1,3,4,6,8,9,11" },
        { "Locrian Mode", "1,2,4,6,7,9,11" },
        { "Aeolian Harmonic Mode", "1,3,4,6,8,9,12" },
        { "Locrian Sharp 6 Mode", "1,2,4,6,7,10,11" },
        { "Major Sharp 5 Mode", "1,3,5,6,9,10,12" },
        { "Dorian Sharp 4 Mode", "1,3,4,7,8,10,11" },
        { "Phrygian Major Mode", "1,2,5,6,8,9,11" },
        { "Lydian Sharp 2 mode", "1,4,5,7,8,10,12" },
        { "Superlocrian Double Flat 7 Mode", "1,2,4,5,7,9,10" },
        { "Jazz Minor Mode", "1,3,4,6,8,10,12" },
        { "Dorian b2 Minor Mode", "1,2,4,6,8,10,12" },
        { "Lydian Augmented Minor Mode", "1,3,5,7,9,10,12" },
        { "Lydian Flat 7 Minor Mode", "1,3,5,7,8,10,11" },
        { "Mixolydian Flat 6 Minor Mode", "1,3,5,6,8,9,11" },
        { "Locrian Sharp 2 Minor Mode", "1,3,4,6,7,9,11" },
        { "Superlocrian Minor Mode", "1,2,4,5,7,9,11" },
        { "Pentatonic Majeur Mode", "1,3,5,8,10" },
        { "Pentatonic Mode 2", "1,3,6,8,11" },
        { "Pentatonic Mode 3", "1,4,6,9,11" },
        { "Pentatonic Mode 4", "1,3,6,8,10" },
        { "Pentatonic Dominant Mode", "1,3,5,8,11" },
        { "Pentatonic Minor Mode", "1,4,6,8,11" },
        { "Altered Pentatonic Mode", "1,2,5,8,10" },
        { "Blues Mode", "1,4,6,7,8,10" },
        { "Major Arpeggio", "1,5,8" },
        { "Minor Arpeggio", "1,4,8" },
        { "Major 7th Major Arpeggio", "1,5,8,12" },
        { "Major 7th Minor Arpeggio", "1,5,8,11" },
        { "Minor 7th Major Arpeggio", "1,4,8,12" },
        { "Minor 7th Minor Arpeggio", "1,4,8,11" },
        { "Major 9th Arpeggio", "1,3,5,8,11" },
        { "Minor 9th Arpeggio", "1,3,4,8,11" },
        { "Major 11th Arpeggio", "1,3,5,6,8,11" },
        { "Minor 11th Arpeggio", "1,3,4,6,8,11" },
        { "Major 13th Arpeggio", "1,3,5,6,8,10,11" },
        { "Minor 13th Arpeggio", "1,3,4,6,8,10,11" },
        { "Augmented Arpeggio", "1,5,9" },
        { "Diminished Arpeggio", "1,4,7,10" }
    }};

    std::bitset<12> getScalePitchClasses (int index)
    {
        std::bitset<12> pitchClasses;

        if (! juce::isPositiveAndBelow (index, numScaleDefinitions))
            return pitchClasses;

        for (auto& token : juce::StringArray::fromTokens (scaleDefinitions[(size_t) index].degrees, ",", {}))
        {
            const auto degree = token.getIntValue();

            if (degree >= 1 && degree <= 12)
                pitchClasses.set ((size_t) (degree - 1));
        }

        return pitchClasses;
    }
}
