#include "commands/edit/ToggleEditingModeAction.h"

namespace pvl
{
    ToggleEditingModeAction::ToggleEditingModeAction (SongDoc* doc)
        : ActionBase (doc, "Enable editing", "action.layout.toggle-editing-mode", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ToggleEditingModeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
