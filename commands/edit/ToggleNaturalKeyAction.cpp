#include "commands/edit/ToggleNaturalKeyAction.h"

namespace pvl
{
    ToggleNaturalKeyAction::ToggleNaturalKeyAction (SongDoc* doc)
        : ActionBase (doc, "action.edit.toggle-natural-key", "action.edit.toggle-natural-key", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ToggleNaturalKeyAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
