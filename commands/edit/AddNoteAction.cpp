#include "commands/edit/AddNoteAction.h"

namespace pvl
{
    AddNoteAction::AddNoteAction (SongDoc* doc)
        : ActionBase (doc, "action.note.add", "action.note.add", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool AddNoteAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
