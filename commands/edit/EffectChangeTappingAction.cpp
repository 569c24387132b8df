#include "commands/edit/EffectChangeTappingAction.h"

namespace pvl
{
    EffectChangeTappingAction::EffectChangeTappingAction (SongDoc* doc)
        : ActionBase (doc, "Tapping", "action.effects.change-tapping", actionId, actionFlags, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeTappingAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
