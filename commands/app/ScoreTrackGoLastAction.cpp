#include "commands/app/ScoreTrackGoLastAction.h"

namespace pvl
{
    ScoreTrackGoLastAction::ScoreTrackGoLastAction (SongDoc* doc)
        : ActionBase (doc, "Go to last score track", "Go to last track", actionId, actionFlags, juce::KeyPress (juce::KeyPress::pageDownKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ScoreTrackGoLastAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
