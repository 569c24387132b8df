#include "commands/edit/SelectAllAction.h"

namespace pvl
{
    SelectAllAction::SelectAllAction (SongDoc* doc)
        : ActionBase (doc, "Select All", "action.edit.select.all", actionId, actionFlags, juce::KeyPress ('a', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool SelectAllAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
