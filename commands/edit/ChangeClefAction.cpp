#include "commands/edit/ChangeClefAction.h"

namespace pvl
{
    ChangeClefAction::ChangeClefAction (SongDoc* doc)
        : ActionBase (doc, "Clef...", "Clef", actionId, actionFlags, juce::KeyPress ('k', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeClefAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
