#include "commands/app/OptionsDevicesAction.h"

namespace pvl
{
    OptionsDevicesAction::OptionsDevicesAction (SongDoc* doc)
        : ActionBase (doc, "Audio Devices...", "action.options.devices", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool OptionsDevicesAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
