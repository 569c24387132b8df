#include "commands/app/ScoreTrackGoNextAction.h"

namespace pvl
{
    ScoreTrackGoNextAction::ScoreTrackGoNextAction (SongDoc* doc)
        : ActionBase (doc, "Go to next score track", "Go to next track", actionId, actionFlags, juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ScoreTrackGoNextAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
