#include "commands/edit/EffectChangeFadeOutAction.h"

namespace pvl
{
    EffectChangeFadeOutAction::EffectChangeFadeOutAction (SongDoc* doc)
        : ActionBase (doc, "Fade out", "action.effects.change-fadeout", actionId, actionFlags, juce::KeyPress ('.', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeFadeOutAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
