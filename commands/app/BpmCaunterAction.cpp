#include "commands/app/BpmCaunterAction.h"

namespace pvl
{
    BpmCaunterAction::BpmCaunterAction (SongDoc* doc)
        : ActionBase (doc, "BPM Counter...", "BPM counter", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool BpmCaunterAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
