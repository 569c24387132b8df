#include "commands/app/ScoreTrackCollapseAction.h"

namespace pvl
{
    ScoreTrackCollapseAction::ScoreTrackCollapseAction (SongDoc* doc)
        : ActionBase (doc, "action.track.collapse", "action.track.collapse", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ScoreTrackCollapseAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
