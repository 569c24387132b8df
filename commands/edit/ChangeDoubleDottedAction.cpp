#include "commands/edit/ChangeDoubleDottedAction.h"

namespace pvl
{
    ChangeDoubleDottedAction::ChangeDoubleDottedAction (SongDoc* doc)
        : ActionBase (doc, "Double Dotting", "action.beat.change-double-dotted", actionId, actionFlags, juce::KeyPress ('.', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeDoubleDottedAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
