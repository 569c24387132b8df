#include "commands/edit/ClearBeatAction.h"

namespace pvl
{
    ClearBeatAction::ClearBeatAction (SongDoc* doc)
        : ActionBase (doc, "Clear Beat", "Clear the current beat", actionId, actionFlags, juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool ClearBeatAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
