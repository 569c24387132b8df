#include "commands/app/TransportLoopAction.h"

namespace pvl
{
    TransportLoopAction::TransportLoopAction (SongDoc* doc)
        : ActionBase (doc, "Loop...", "Loop", actionId, actionFlags, juce::KeyPress (juce::KeyPress::F9Key, juce::ModifierKeys (0), 0))
    {
    }

    bool TransportLoopAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
