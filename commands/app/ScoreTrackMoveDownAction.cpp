#include "commands/app/ScoreTrackMoveDownAction.h"

namespace pvl
{
    ScoreTrackMoveDownAction::ScoreTrackMoveDownAction (SongDoc* doc)
        : ActionBase (doc, "Move score track down", "Move the current score track down", actionId, actionFlags, juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier), 0))
    {
    }

    bool ScoreTrackMoveDownAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
