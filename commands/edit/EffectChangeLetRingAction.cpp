#include "commands/edit/EffectChangeLetRingAction.h"

namespace pvl
{
    EffectChangeLetRingAction::EffectChangeLetRingAction (SongDoc* doc)
        : ActionBase (doc, "Let Ring", "action.effects.change-let-ring", actionId, actionFlags, juce::KeyPress ('i', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeLetRingAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
