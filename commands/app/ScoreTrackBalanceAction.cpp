#include "commands/app/ScoreTrackBalanceAction.h"

namespace pvl
{
    ScoreTrackBalanceAction::ScoreTrackBalanceAction (SongDoc* doc)
        : ActionBase (doc, "action.track.set-balance", "action.track.set-balance", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ScoreTrackBalanceAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
