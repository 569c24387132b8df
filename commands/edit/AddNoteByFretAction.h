#pragma once

#include "commands/edit/AddNoteByFretBase.h"

namespace pvl
{
    /** "Input tabs note by key 0": "action.note.add.by.fret key 0". */
    class AddNoteByFretAction : public AddNoteByFretBase
    {
    public:
        static constexpr int firstActionId = 0x39003;
        static constexpr juce::uint32 actionFlags = 0x1f177;

        /** The command for the fret digit (0 to 9) of the document's manager (null in the application's own). */
        AddNoteByFretAction (SongDoc* document, int digit);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddNoteByFretAction)
    };
}
