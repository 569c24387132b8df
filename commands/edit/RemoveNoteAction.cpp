#include "commands/edit/RemoveNoteAction.h"

namespace pvl
{
    RemoveNoteAction::RemoveNoteAction (SongDoc* doc)
        : ActionBase (doc, "Delete Note", "action.note.remove", actionId, actionFlags, juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (0), 0))
    {
    }

    bool RemoveNoteAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
