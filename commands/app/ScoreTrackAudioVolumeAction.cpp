#include "commands/app/ScoreTrackAudioVolumeAction.h"

namespace pvl
{
    ScoreTrackAudioVolumeAction::ScoreTrackAudioVolumeAction (SongDoc* doc)
        : ActionBase (doc, "action.track.set-brack-volume", "action.track.set-brack-volume", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ScoreTrackAudioVolumeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
