#include "commands/app/Set3dStringsReversedAction.h"

namespace pvl
{
    Set3dStringsReversedAction::Set3dStringsReversedAction (SongDoc* doc)
        : ActionBase (doc, "3D strings reverse order", "Show 3D strings reverse order", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool Set3dStringsReversedAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
