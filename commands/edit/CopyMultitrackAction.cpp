#include "commands/edit/CopyMultitrackAction.h"

namespace pvl
{
    CopyMultitrackAction::CopyMultitrackAction (SongDoc* doc)
        : ActionBase (doc, "Multitrack copy", "action.edit.copy.multitrack", actionId, actionFlags, juce::KeyPress ('c', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool CopyMultitrackAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
