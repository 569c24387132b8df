#include "commands/app/ScoreTrackVolumeAction.h"

namespace pvl
{
    ScoreTrackVolumeAction::ScoreTrackVolumeAction (SongDoc* doc)
        : ActionBase (doc, "action.track.set-volume", "action.track.set-volume", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ScoreTrackVolumeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
