#include "score/model/NoteNames.h"
#include "score/model/ScoreConstants.h"

#include <atomic>

namespace pvl
{
    namespace
    {
        std::atomic<int> middleCOctave { 4 };

        juce::StringArray buildChromaticNames (int accidental)
        {
            // Letters with the accidental between them: C, C#/Db, D, D#/Eb, E, F, ...
            static const int lettersWithAccidental[] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
            static const bool raised[] = { false, true, false, true, false, false, true, false, true, false, true, false };

            juce::StringArray names;

            for (int pc = 0; pc < 12; ++pc)
            {
                auto letter = lettersWithAccidental[pc];

                if (! raised[pc])
                    names.add (getNoteNameEntry (letter, 0));
                else if (accidental == 1)
                    names.add (getNoteNameEntry (letter, 1));
                else
                    names.add (getNoteNameEntry (letter + 1, 2));
            }

            return names;
        }
    }

    const juce::StringArray& getSharpNoteNames()
    {
        static const juce::StringArray names = buildChromaticNames (1);
        return names;
    }

    const juce::StringArray& getFlatNoteNames()
    {
        static const juce::StringArray names = buildChromaticNames (2);
        return names;
    }

    juce::String getPitchClassName (int pitchClass, bool useSharps)
    {
        auto& names = useSharps ? getSharpNoteNames() : getFlatNoteNames();
        return names[juce::jlimit (0, names.size() - 1, pitchClass)];
    }

    juce::String getNoteName (int midiNote, bool useSharps, bool withOctave)
    {
        const auto q = midiNote / 12;
        const auto name = getPitchClassName (midiNote - 12 * q, useSharps);

        if (! withOctave)
            return name;

        return name + juce::String ((juce::int64) getMiddleCOctave() + q - 5);
    }

    int getMiddleCOctave() noexcept
    {
        return middleCOctave.load();
    }

    void setMiddleCOctave (int octave) noexcept
    {
        middleCOctave = juce::jlimit (3, 4, octave);
    }
}
