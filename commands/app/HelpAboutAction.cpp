#include "commands/app/HelpAboutAction.h"

namespace pvl
{
    HelpAboutAction::HelpAboutAction (SongDoc* doc)
        : ActionBase (doc, "About...", "About", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool HelpAboutAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
