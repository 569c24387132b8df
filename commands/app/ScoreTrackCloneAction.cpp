#include "commands/app/ScoreTrackCloneAction.h"

namespace pvl
{
    ScoreTrackCloneAction::ScoreTrackCloneAction (SongDoc* doc)
        : ActionBase (doc, "Clone score track", "action.track.clone", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ScoreTrackCloneAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
