#include "commands/edit/EffectChangeLegatoAction.h"

namespace pvl
{
    EffectChangeLegatoAction::EffectChangeLegatoAction (SongDoc* doc)
        : ActionBase (doc, "Legato", "action.effects.change-legato", actionId, actionFlags, juce::KeyPress ('H', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeLegatoAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
