#include "commands/edit/CopyAction.h"

namespace pvl
{
    CopyAction::CopyAction (SongDoc* doc)
        : ActionBase (doc, "Copy", "action.edit.copy", actionId, actionFlags, juce::KeyPress ('c', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool CopyAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
