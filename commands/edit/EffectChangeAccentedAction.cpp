#include "commands/edit/EffectChangeAccentedAction.h"

namespace pvl
{
    EffectChangeAccentedAction::EffectChangeAccentedAction (SongDoc* doc)
        : ActionBase (doc, "Accented Note", "action.effects.change-accented", actionId, actionFlags, juce::KeyPress (';', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeAccentedAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
