#include "commands/app/ScoreTrackGoToAction.h"

namespace pvl
{
    ScoreTrackGoToAction::ScoreTrackGoToAction (SongDoc* doc)
        : ActionBase (doc, "action.track.goto", "action.track.goto", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ScoreTrackGoToAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
