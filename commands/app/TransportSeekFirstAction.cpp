#include "commands/app/TransportSeekFirstAction.h"

namespace pvl
{
    TransportSeekFirstAction::TransportSeekFirstAction (SongDoc* doc)
        : ActionBase (doc, "First measure", "First measure", actionId, actionFlags, juce::KeyPress (juce::KeyPress::homeKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool TransportSeekFirstAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
