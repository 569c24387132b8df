#include "commands/app/HelpAction.h"

namespace pvl
{
    HelpAction::HelpAction (SongDoc* doc)
        : ActionBase (doc, "Help...", "Shows the Help page", actionId, actionFlags, juce::KeyPress (juce::KeyPress::F1Key, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool HelpAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
