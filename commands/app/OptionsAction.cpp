#include "commands/app/OptionsAction.h"

namespace pvl
{
    OptionsAction::OptionsAction (SongDoc* doc)
        : ActionBase (doc, "Show options...", "Shows the Options page", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool OptionsAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
