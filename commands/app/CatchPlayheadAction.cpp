#include "commands/app/CatchPlayheadAction.h"

namespace pvl
{
    CatchPlayheadAction::CatchPlayheadAction (SongDoc* doc)
        : ActionBase (doc, "Catch Playhead", "The visible section of a window follows the playhead during playback", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool CatchPlayheadAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
