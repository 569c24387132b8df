#include "commands/app/TransportPlayAction.h"

#include "score/doc/SongDoc.h"

namespace pvl
{
    TransportPlayAction::TransportPlayAction (SongDoc* doc)
        : ActionBase (doc, "Play", "Play/Pause", actionId, actionFlags, juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys (0), 0))
    {
    }

    juce::String TransportPlayAction::getName() const
    {
        // The button and menu item toggle: while the song sounds they pause it.
        if (auto* doc = getDocument(); doc != nullptr && doc->isPlaying())
            return "Pause";

        return ActionBase::getName();
    }

    bool TransportPlayAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
