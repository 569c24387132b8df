#include "commands/app/ScoreTrackGoFirstAction.h"

namespace pvl
{
    ScoreTrackGoFirstAction::ScoreTrackGoFirstAction (SongDoc* doc)
        : ActionBase (doc, "Go to first score track", "Go to first track", actionId, actionFlags, juce::KeyPress (juce::KeyPress::pageUpKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ScoreTrackGoFirstAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
