#include "commands/edit/EffectChangeStaccatoAction.h"

namespace pvl
{
    EffectChangeStaccatoAction::EffectChangeStaccatoAction (SongDoc* doc)
        : ActionBase (doc, "Staccato", "action.effects.change-staccato", actionId, actionFlags, juce::KeyPress ('\'', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeStaccatoAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
