#include "commands/edit/GotoPrevMarkerAction.h"

namespace pvl
{
    GotoPrevMarkerAction::GotoPrevMarkerAction (SongDoc* doc)
        : ActionBase (doc, "Previous", "Goto prev label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool GotoPrevMarkerAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
