#include "commands/app/ShowScoreAction.h"

namespace pvl
{
    ShowScoreAction::ShowScoreAction (SongDoc* doc)
        : ActionBase (doc, "Standard music notation", "Displays the standard music notation", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ShowScoreAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
