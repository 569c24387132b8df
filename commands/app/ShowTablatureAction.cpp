#include "commands/app/ShowTablatureAction.h"

namespace pvl
{
    ShowTablatureAction::ShowTablatureAction (SongDoc* doc)
        : ActionBase (doc, "Tablature", "Displays the tablature", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ShowTablatureAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
