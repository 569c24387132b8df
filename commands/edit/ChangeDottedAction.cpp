#include "commands/edit/ChangeDottedAction.h"

namespace pvl
{
    ChangeDottedAction::ChangeDottedAction (SongDoc* doc)
        : ActionBase (doc, "Dotting", "action.beat.change-dotted", actionId, actionFlags, juce::KeyPress ('.', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeDottedAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
