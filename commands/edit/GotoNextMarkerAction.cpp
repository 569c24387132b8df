#include "commands/edit/GotoNextMarkerAction.h"

namespace pvl
{
    GotoNextMarkerAction::GotoNextMarkerAction (SongDoc* doc)
        : ActionBase (doc, "Next", "Goto next label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool GotoNextMarkerAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
