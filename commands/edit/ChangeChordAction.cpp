#include "commands/edit/ChangeChordAction.h"

namespace pvl
{
    ChangeChordAction::ChangeChordAction (SongDoc* doc)
        : ActionBase (doc, "Chord...", "Beat chord", actionId, actionFlags, juce::KeyPress ('A', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeChordAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
