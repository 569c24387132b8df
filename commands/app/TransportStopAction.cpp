#include "commands/app/TransportStopAction.h"

namespace pvl
{
    TransportStopAction::TransportStopAction (SongDoc* doc)
        : ActionBase (doc, "Stop", "Stop", actionId, actionFlags, juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool TransportStopAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
