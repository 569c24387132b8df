#include "commands/app/TransportSeekLastAction.h"

namespace pvl
{
    TransportSeekLastAction::TransportSeekLastAction (SongDoc* doc)
        : ActionBase (doc, "Last measure", "Last measure", actionId, actionFlags, juce::KeyPress (juce::KeyPress::endKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool TransportSeekLastAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
