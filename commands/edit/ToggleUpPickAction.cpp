#include "commands/edit/ToggleUpPickAction.h"

namespace pvl
{
    ToggleUpPickAction::ToggleUpPickAction (SongDoc* doc)
        : PickStrokeToggleBase (doc, "Pickstroke up...", "action.beat.toggle-up-pick", actionId, actionFlags, juce::KeyPress ('u', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0), 1)
    {
    }
}
