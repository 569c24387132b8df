#include "commands/app/TransportSeekForwardAction.h"

namespace pvl
{
    TransportSeekForwardAction::TransportSeekForwardAction (SongDoc* doc)
        : ActionBase (doc, "Next measure", "Next measure", actionId, actionFlags, juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool TransportSeekForwardAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
