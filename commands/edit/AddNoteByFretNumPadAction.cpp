#include "commands/edit/AddNoteByFretNumPadAction.h"

namespace pvl
{
    AddNoteByFretNumPadAction::AddNoteByFretNumPadAction (SongDoc* doc, int digit)
        : AddNoteByFretBase (doc, "Input tabs note by NumPad key " + juce::String (digit), "action.note.add.by.fret NumPad key " + juce::String (digit),
                             firstActionId + digit, actionFlags, juce::KeyPress (juce::KeyPress::numberPad0 + digit, juce::ModifierKeys(), 0), digit)
    {
        jassert (digit >= 0 && digit <= 9);
    }
}
