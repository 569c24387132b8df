#include "commands/app/ScoreTrackRemoveAction.h"

namespace pvl
{
    ScoreTrackRemoveAction::ScoreTrackRemoveAction (SongDoc* doc)
        : ActionBase (doc, "Delete Score Track", "Delete the current score track", actionId, actionFlags, juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool ScoreTrackRemoveAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
