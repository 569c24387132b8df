#pragma once

#include "commands/edit/AddNoteByFretBase.h"

namespace pvl
{
    /** "Input tabs note by NumPad key 0": "action.note.add.by.fret NumPad key 0". */
    class AddNoteByFretNumPadAction : public AddNoteByFretBase
    {
    public:
        static constexpr int firstActionId = 0x3900d;
        static constexpr juce::uint32 actionFlags = 0x1f177;

        /** The command for the fret digit (0 to 9) of the document's manager (null in the application's own). */
        AddNoteByFretNumPadAction (SongDoc* document, int digit);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddNoteByFretNumPadAction)
    };
}
