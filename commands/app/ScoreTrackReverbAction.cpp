#include "commands/app/ScoreTrackReverbAction.h"

namespace pvl
{
    ScoreTrackReverbAction::ScoreTrackReverbAction (SongDoc* doc)
        : ActionBase (doc, "action.track.set-reverb", "action.track.set-reverb", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ScoreTrackReverbAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
