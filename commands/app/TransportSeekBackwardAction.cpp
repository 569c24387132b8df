#include "commands/app/TransportSeekBackwardAction.h"

namespace pvl
{
    TransportSeekBackwardAction::TransportSeekBackwardAction (SongDoc* doc)
        : ActionBase (doc, "Prev measure", "Prev measure", actionId, actionFlags, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool TransportSeekBackwardAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
