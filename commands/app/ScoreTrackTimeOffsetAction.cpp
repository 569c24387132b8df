#include "commands/app/ScoreTrackTimeOffsetAction.h"

namespace pvl
{
    ScoreTrackTimeOffsetAction::ScoreTrackTimeOffsetAction (SongDoc* doc)
        : ActionBase (doc, "action.track.set_audio_time_offset", "action.track.set_audio_time_offset", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ScoreTrackTimeOffsetAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
