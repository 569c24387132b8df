#include "commands/app/ScoreTrackAddAction.h"

namespace pvl
{
    ScoreTrackAddAction::ScoreTrackAddAction (SongDoc* doc)
        : ActionBase (doc, "Add new score track", "Add new score track", actionId, actionFlags, juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool ScoreTrackAddAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
