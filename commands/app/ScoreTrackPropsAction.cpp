#include "commands/app/ScoreTrackPropsAction.h"

namespace pvl
{
    ScoreTrackPropsAction::ScoreTrackPropsAction (SongDoc* doc)
        : ActionBase (doc, "Score track properties...", "Selected score track properties", actionId, actionFlags, juce::KeyPress (juce::KeyPress::F6Key, juce::ModifierKeys (0), 0))
    {
    }

    bool ScoreTrackPropsAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
