#include "commands/edit/EffectChangePoppingAction.h"

namespace pvl
{
    EffectChangePoppingAction::EffectChangePoppingAction (SongDoc* doc)
        : ActionBase (doc, "Popping", "action.effects.change-popping", actionId, actionFlags, juce::KeyPress ('p', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangePoppingAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
