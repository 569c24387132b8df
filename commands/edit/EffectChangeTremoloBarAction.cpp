#include "commands/edit/EffectChangeTremoloBarAction.h"

#include "score/model/EffectTremoloBar.h"
#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeTremoloBarAction::EffectChangeTremoloBarAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Tremolo Bar...", "Tremolo bar", actionId, juce::KeyPress ('w', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeTremoloBarAction::hasEffect (const NoteEffect& effect) const
    {
        return effect.getTremoloBar() != nullptr;
    }

    bool EffectChangeTremoloBarAction::wouldChange (const NoteEffect& effect, const ActionContextBase& context) const
    {
        const auto* given = dynamic_cast<const ActionContext*> (&context);

        if (given == nullptr)
            return false;

        const auto& c = *given;

        if (c.effect == nullptr)
            return effect.getTremoloBar() != nullptr;

        return ! (effect.getTremoloBar() != nullptr && c.effect->equals (effect.getTremoloBar().get()));
    }

    void EffectChangeTremoloBarAction::apply (NoteEffect& effect, const ActionContextBase& context)
    {
        effect.setTremoloBar (static_cast<const ActionContext&> (context).effect);
    }
}
