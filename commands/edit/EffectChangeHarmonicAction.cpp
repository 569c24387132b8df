#include "commands/edit/EffectChangeHarmonicAction.h"

#include "score/model/EffectHarmonic.h"
#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeHarmonicAction::EffectChangeHarmonicAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Harmonic...", "Harmonic", actionId, juce::KeyPress ('h', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeHarmonicAction::hasEffect (const NoteEffect& effect) const
    {
        return effect.getHarmonic() != nullptr;
    }

    bool EffectChangeHarmonicAction::wouldChange (const NoteEffect& effect, const ActionContextBase& context) const
    {
        const auto* given = dynamic_cast<const ActionContext*> (&context);

        if (given == nullptr)
            return false;

        const auto& c = *given;

        if (c.effect == nullptr)
            return effect.getHarmonic() != nullptr;

        const auto& h = effect.getHarmonic();
        return ! (h != nullptr && h->getType() == c.effect->getType() && h->getData() == c.effect->getData());
    }

    void EffectChangeHarmonicAction::apply (NoteEffect& effect, const ActionContextBase& context)
    {
        effect.setHarmonic (static_cast<const ActionContext&> (context).effect);
    }
}
