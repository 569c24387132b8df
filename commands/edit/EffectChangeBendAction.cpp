#include "commands/edit/EffectChangeBendAction.h"

#include "score/model/EffectBend.h"
#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeBendAction::EffectChangeBendAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Bend...", "Bend", actionId, juce::KeyPress ('B', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeBendAction::hasEffect (const NoteEffect& effect) const
    {
        return effect.hasBend();
    }

    bool EffectChangeBendAction::wouldChange (const NoteEffect& effect, const ActionContextBase& context) const
    {
        const auto* given = dynamic_cast<const ActionContext*> (&context);

        if (given == nullptr)
            return false;

        const auto& c = *given;

        if (c.effect == nullptr)
            return effect.hasBend();

        return ! (effect.getBend() != nullptr && c.effect->equals (effect.getBend().get()));
    }

    void EffectChangeBendAction::apply (NoteEffect& effect, const ActionContextBase& context)
    {
        effect.setBend (static_cast<const ActionContext&> (context).effect);
    }
}
