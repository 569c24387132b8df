#include "commands/app/CompactViewAction.h"

namespace pvl
{
    CompactViewAction::CompactViewAction (SongDoc* doc)
        : ActionBase (doc, "action.layout.compact-view", "action.layout.compact-view", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool CompactViewAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
