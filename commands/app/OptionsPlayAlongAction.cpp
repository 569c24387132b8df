#include "commands/app/OptionsPlayAlongAction.h"

namespace pvl
{
    OptionsPlayAlongAction::OptionsPlayAlongAction (SongDoc* doc)
        : ActionBase (doc, "Ridu Zuder FX...", "action.options.preferences", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool OptionsPlayAlongAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
