#include "commands/edit/ToggleScoreEditionModeAction.h"

namespace pvl
{
    ToggleScoreEditionModeAction::ToggleScoreEditionModeAction (SongDoc* doc)
        : ActionBase (doc, "Edit standard notation by mouse", "Edit standard music notation by mouse", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ToggleScoreEditionModeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
