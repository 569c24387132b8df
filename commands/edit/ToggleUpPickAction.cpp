#include "commands/edit/ToggleUpPickAction.h"

namespace pvl
{
    ToggleUpPickAction::ToggleUpPickAction (SongDoc* doc)
        : ActionBase (doc, "Pickstroke up...", "action.beat.toggle-up-pick", actionId, actionFlags, juce::KeyPress ('u', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool ToggleUpPickAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
