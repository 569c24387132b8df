#include "score/model/ScoreConstants.h"

namespace pvl
{
    const std::array<int, 11> tablatureZoomSteps { 20, 25, 50, 75, 100, 110, 125, 150, 200, 300, 400 };

    const std::array<const char*, 21> noteNameTable
    {
        "C", "C#", "Cb",
        "D", "D#", "Db",
        "E", "E#", "Eb",
        "F", "F#", "Fb",
        "G", "G#", "Gb",
        "A", "A#", "Ab",
        "B", "B#", "Bb"
    };

    juce::String getNoteNameEntry (int letter, int accidental)
    {
        return noteNameTable[(size_t) (3 * juce::jlimit (0, 6, letter) + juce::jlimit (0, 2, accidental))];
    }

    const std::array<const char*, 11> gp5HeaderTexts
    {
        "%TITLE%",
        "%SUBTITLE%",
        "%ARTIST%",
        "%ALBUM%",
        "Words by %WORDS%",
        "Music by %MUSIC%",
        "Words & Music by %WORDSMUSIC%",
        "Copyright %COPYRIGHT%",
        "All Rights Reserved - International Copyright Secured",
        "Page %N%/%P%",
        "Moderate"
    };

    const std::array<juce::uint32, 9> stringFillColours
    {
        0xFFFBDE5C, 0xFFCA8CDE, 0xFF91DA64, 0xFFF7BE5C, 0xFF74B4F7,
        0xFFFBDE5C, 0xFFF6817C, 0xFF48CEE0, 0xFF50C3B5
    };

    const std::array<juce::uint32, 9> stringOutlineColours
    {
        0xFFD0AE17, 0xFF964FAF, 0xFF54AA20, 0xFFCC8817, 0xFF327DCC,
        0xFFD0AE17, 0xFFCA413C, 0xFF009BB0, 0xFF098F7E
    };

    const std::array<juce::uint32, 9> stringSolidColours
    {
        0xFFFAD11C, 0xFFB55FD2, 0xFF65CC27, 0xFFF5A41C, 0xFF3D97F5,
        0xFFFAD11C, 0xFFF34F48, 0xFF00BBD4, 0xFF0BAC98
    };

    const std::array<const char*, 6> defaultMarkerNames { "Intro", "Verse", "Chorus", "Bridge", "Solo", "Outro" };

    const juce::StringArray& getCabinetImpulseNames()
    {
        // Our own recordings, named by what they are rather than after any maker's cabinet.
        static const juce::StringArray names
        {
            "Bass 8x10 Sealed",
            "Lead 4x12 Tight",
            "Lead 4x12 High Gain",
            "Tweed 1x12 Open Back",
            "Clean 2x12 Open Back",
            "Vintage 4x12 Angled",
            "Vintage 4x12 Straight",
            "Modern 4x12 Oversized",
            "Compact 2x12 Closed"
        };

        return names;
    }
}
