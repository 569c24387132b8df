#include "commands/edit/RemoveMarkerAction.h"

namespace pvl
{
    RemoveMarkerAction::RemoveMarkerAction (SongDoc* doc)
        : ActionBase (doc, "Delete...", "Delete label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool RemoveMarkerAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
