#include "commands/edit/ChangeCloseRepeatAction.h"

namespace pvl
{
    ChangeCloseRepeatAction::ChangeCloseRepeatAction (SongDoc* doc)
        : ActionBase (doc, "Closing repeat...", "Closing repeat", actionId, actionFlags, juce::KeyPress (']', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeCloseRepeatAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
