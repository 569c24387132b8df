#include "commands/edit/GotoMarkerAction.h"

namespace pvl
{
    GotoMarkerAction::GotoMarkerAction (SongDoc* doc)
        : ActionBase (doc, "Go To", "Goto the selected label", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GotoMarkerAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
