#include "commands/edit/AddMarkerAction.h"

namespace pvl
{
    AddMarkerAction::AddMarkerAction (SongDoc* doc)
        : ActionBase (doc, "Add...", "Add label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool AddMarkerAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
