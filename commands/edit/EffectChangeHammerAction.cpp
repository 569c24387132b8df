#include "commands/edit/EffectChangeHammerAction.h"

namespace pvl
{
    EffectChangeHammerAction::EffectChangeHammerAction (SongDoc* doc)
        : ActionBase (doc, "Hammer", "action.effects.change-hammer", actionId, actionFlags, juce::KeyPress ('h', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeHammerAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
