#include "commands/edit/EditMarkerAction.h"

namespace pvl
{
    EditMarkerAction::EditMarkerAction (SongDoc* doc)
        : ActionBase (doc, "Edit...", "Edit label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::F6Key, juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool EditMarkerAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
