#include "commands/app/ScoreTrackGoPrevAction.h"

namespace pvl
{
    ScoreTrackGoPrevAction::ScoreTrackGoPrevAction (SongDoc* doc)
        : ActionBase (doc, "Go to prev score track", "Go to prev track", actionId, actionFlags, juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ScoreTrackGoPrevAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
