#include "commands/edit/ChangeAltRepeatAction.h"

namespace pvl
{
    ChangeAltRepeatAction::ChangeAltRepeatAction (SongDoc* doc)
        : ActionBase (doc, "Alternate endings...", "Alternate endings", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ChangeAltRepeatAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
