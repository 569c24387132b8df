#include "commands/app/ScaleSelectorAction.h"

namespace pvl
{
    ScaleSelectorAction::ScaleSelectorAction (SongDoc* doc)
        : ActionBase (doc, "Scales...", "Scales", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ScaleSelectorAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
