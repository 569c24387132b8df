#include "commands/app/OptionsPluginsAction.h"

namespace pvl
{
    OptionsPluginsAction::OptionsPluginsAction (SongDoc* doc)
        : ActionBase (doc, "Audio Plugins...", "action.options.plugins", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool OptionsPluginsAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
