#include "commands/edit/AddNoteByFretAction.h"

namespace pvl
{
    AddNoteByFretAction::AddNoteByFretAction (SongDoc* doc, int digit)
        : AddNoteByFretBase (doc, "Input tabs note by key " + juce::String (digit), "action.note.add.by.fret key " + juce::String (digit),
                             firstActionId + digit, actionFlags, juce::KeyPress ('0' + digit, juce::ModifierKeys(), 0), digit)
    {
        jassert (digit >= 0 && digit <= 9);
    }
}
