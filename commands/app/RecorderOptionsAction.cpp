#include "commands/app/RecorderOptionsAction.h"

namespace pvl
{
    RecorderOptionsAction::RecorderOptionsAction (SongDoc* doc)
        : ActionBase (doc, "Audio Recording Options", "Audio Recording options", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool RecorderOptionsAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
