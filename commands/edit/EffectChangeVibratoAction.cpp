#include "commands/edit/EffectChangeVibratoAction.h"

namespace pvl
{
    EffectChangeVibratoAction::EffectChangeVibratoAction (SongDoc* doc)
        : ActionBase (doc, "Vibrato", "action.effects.change-vibrato", actionId, actionFlags, juce::KeyPress ('v', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeVibratoAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
