#include "commands/app/ToggleCountdownAction.h"

namespace pvl
{
    ToggleCountdownAction::ToggleCountdownAction (SongDoc* doc)
        : ActionBase (doc, "Countdown", "Activate one-bar countdown before playback", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ToggleCountdownAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
