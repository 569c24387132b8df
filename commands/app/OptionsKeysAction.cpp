#include "commands/app/OptionsKeysAction.h"

namespace pvl
{
    OptionsKeysAction::OptionsKeysAction (SongDoc* doc)
        : ActionBase (doc, "Shortcut Keys...", "action.options.keys", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool OptionsKeysAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
