#include "commands/app/ScoreTrackMoveUpAction.h"

namespace pvl
{
    ScoreTrackMoveUpAction::ScoreTrackMoveUpAction (SongDoc* doc)
        : ActionBase (doc, "Move score track up", "Move the current score track up", actionId, actionFlags, juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier), 0))
    {
    }

    bool ScoreTrackMoveUpAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
