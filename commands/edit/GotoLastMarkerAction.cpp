#include "commands/edit/GotoLastMarkerAction.h"

namespace pvl
{
    GotoLastMarkerAction::GotoLastMarkerAction (SongDoc* doc)
        : ActionBase (doc, "Last", "Goto last label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::endKey, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool GotoLastMarkerAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
