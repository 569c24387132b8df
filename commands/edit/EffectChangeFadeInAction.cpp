#include "commands/edit/EffectChangeFadeInAction.h"

namespace pvl
{
    EffectChangeFadeInAction::EffectChangeFadeInAction (SongDoc* doc)
        : ActionBase (doc, "Fade In", "action.effects.change-fadein", actionId, actionFlags, juce::KeyPress (',', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeFadeInAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
