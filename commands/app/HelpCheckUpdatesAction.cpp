#include "commands/app/HelpCheckUpdatesAction.h"

namespace pvl
{
    HelpCheckUpdatesAction::HelpCheckUpdatesAction (SongDoc* doc)
        : ActionBase (doc, "Check for Updates...", "Check for updates", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool HelpCheckUpdatesAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
