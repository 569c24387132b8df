#include "commands/edit/ChangeDoubleDottedAction.h"

namespace pvl
{
    ChangeDoubleDottedAction::ChangeDoubleDottedAction (SongDoc* doc)
        : DotToggleBase (doc, "Double Dotting", "action.beat.change-double-dotted", actionId, actionFlags, juce::KeyPress ('.', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0), true)
    {
    }
}
