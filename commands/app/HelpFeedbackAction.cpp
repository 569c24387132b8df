#include "commands/app/HelpFeedbackAction.h"

namespace pvl
{
    HelpFeedbackAction::HelpFeedbackAction (SongDoc* doc)
        : ActionBase (doc, "Contact us...", "Contact us", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool HelpFeedbackAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
