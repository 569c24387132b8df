#include "commands/edit/ToggleDownPickAction.h"

namespace pvl
{
    ToggleDownPickAction::ToggleDownPickAction (SongDoc* doc)
        : PickStrokeToggleBase (doc, "Pickstroke down...", "action.beat.toggle-down-pick", actionId, actionFlags, juce::KeyPress ('d', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0), 2)
    {
    }
}
