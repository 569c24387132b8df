#include "commands/edit/GotoFirstMarkerAction.h"

namespace pvl
{
    GotoFirstMarkerAction::GotoFirstMarkerAction (SongDoc* doc)
        : ActionBase (doc, "First", "Goto first label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::homeKey, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool GotoFirstMarkerAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
