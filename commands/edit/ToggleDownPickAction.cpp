#include "commands/edit/ToggleDownPickAction.h"

namespace pvl
{
    ToggleDownPickAction::ToggleDownPickAction (SongDoc* doc)
        : ActionBase (doc, "Pickstroke down...", "action.beat.toggle-down-pick", actionId, actionFlags, juce::KeyPress ('d', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool ToggleDownPickAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
