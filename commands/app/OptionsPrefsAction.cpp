#include "commands/app/OptionsPrefsAction.h"

namespace pvl
{
    OptionsPrefsAction::OptionsPrefsAction (SongDoc* doc)
        : ActionBase (doc, "Preferences...", "action.options.preferences", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool OptionsPrefsAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
