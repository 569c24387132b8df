#include "commands/edit/EffectChangeHeavilyAccented.h"

namespace pvl
{
    EffectChangeHeavilyAccented::EffectChangeHeavilyAccented (SongDoc* doc)
        : ActionBase (doc, "Heavily Accented Note", "action.effects.change-heavily-accented", actionId, actionFlags, juce::KeyPress (';', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeHeavilyAccented::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
