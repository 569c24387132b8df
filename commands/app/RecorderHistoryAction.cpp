#include "commands/app/RecorderHistoryAction.h"

namespace pvl
{
    RecorderHistoryAction::RecorderHistoryAction (SongDoc* doc)
        : ActionBase (doc, "Audio Recording History", "Audio recording history", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool RecorderHistoryAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
