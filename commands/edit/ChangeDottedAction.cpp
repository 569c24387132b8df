#include "commands/edit/ChangeDottedAction.h"

namespace pvl
{
    ChangeDottedAction::ChangeDottedAction (SongDoc* doc)
        : DotToggleBase (doc, "Dotting", "action.beat.change-dotted", actionId, actionFlags, juce::KeyPress ('.', juce::ModifierKeys (0), 0), false)
    {
    }
}
