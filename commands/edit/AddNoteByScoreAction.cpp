#include "commands/edit/AddNoteByScoreAction.h"

namespace pvl
{
    AddNoteByScoreAction::AddNoteByScoreAction (SongDoc* doc)
        : ActionBase (doc, "action.note.add.by.score", "action.note.add.by.score", actionId, actionFlags, juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys (0), 0))
    {
    }

    bool AddNoteByScoreAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
