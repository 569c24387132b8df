#include "commands/edit/InsertNoteAction.h"

namespace pvl
{
    InsertNoteAction::InsertNoteAction (SongDoc* doc)
        : ActionBase (doc, "action.note.insert", "action.note.insert", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool InsertNoteAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
