#include "commands/app/SetColorCodedTabsAction.h"

namespace pvl
{
    SetColorCodedTabsAction::SetColorCodedTabsAction (SongDoc* doc)
        : ActionBase (doc, "Color-coded tablature", "Show color-coded tablature", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool SetColorCodedTabsAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
