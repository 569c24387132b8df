#include "commands/app/ScoreTrackMuteAction.h"

namespace pvl
{
    ScoreTrackMuteAction::ScoreTrackMuteAction (SongDoc* doc)
        : ActionBase (doc, "Mute score track", "action.track.mute", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ScoreTrackMuteAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
