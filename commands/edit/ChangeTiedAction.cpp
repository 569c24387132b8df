#include "commands/edit/ChangeTiedAction.h"

namespace pvl
{
    ChangeTiedAction::ChangeTiedAction (SongDoc* doc)
        : ActionBase (doc, "Tied Note", "action.note.change-tied", actionId, actionFlags, juce::KeyPress ('L', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeTiedAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
