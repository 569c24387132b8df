#include "commands/edit/CutMultitrackAction.h"

namespace pvl
{
    CutMultitrackAction::CutMultitrackAction (SongDoc* doc)
        : ActionBase (doc, "Multitrack cut", "action.edit.cut.multitrack", actionId, actionFlags, juce::KeyPress ('x', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool CutMultitrackAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
