#include "commands/app/ScoreTrackSoloAction.h"

namespace pvl
{
    ScoreTrackSoloAction::ScoreTrackSoloAction (SongDoc* doc)
        : ActionBase (doc, "Solo score track", "action.track.solo", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ScoreTrackSoloAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
