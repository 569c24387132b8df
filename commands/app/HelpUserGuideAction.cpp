#include "commands/app/HelpUserGuideAction.h"

namespace pvl
{
    HelpUserGuideAction::HelpUserGuideAction (SongDoc* doc)
        : ActionBase (doc, "User Guide...", "User guide", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool HelpUserGuideAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
