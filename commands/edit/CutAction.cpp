#include "commands/edit/CutAction.h"

namespace pvl
{
    CutAction::CutAction (SongDoc* doc)
        : ActionBase (doc, "Cut", "action.edit.cut", actionId, actionFlags, juce::KeyPress ('x', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool CutAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
