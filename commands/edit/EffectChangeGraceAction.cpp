#include "commands/edit/EffectChangeGraceAction.h"

#include "score/model/EffectGrace.h"
#include "score/model/NoteEffect.h"

namespace pvl
{
    EffectChangeGraceAction::EffectChangeGraceAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Grace...", "Grace", actionId, juce::KeyPress ('g', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeGraceAction::hasEffect (const NoteEffect& effect) const
    {
        return effect.getGrace() != nullptr;
    }

    bool EffectChangeGraceAction::wouldChange (const NoteEffect& effect, const ActionContextBase& context) const
    {
        const auto* given = dynamic_cast<const ActionContext*> (&context);

        if (given == nullptr)
            return false;

        const auto& c = *given;

        if (c.effect == nullptr)
            return effect.getGrace() != nullptr;

        const auto& g = effect.getGrace();
        return ! (g != nullptr && g->getFret() == c.effect->getFret() && g->getDuration() == c.effect->getDuration()
                   && g->getDynamic() == c.effect->getDynamic() && g->getTransition() == c.effect->getTransition()
                   && g->isOnBeat() == c.effect->isOnBeat() && g->isDead() == c.effect->isDead());
    }

    void EffectChangeGraceAction::apply (NoteEffect& effect, const ActionContextBase& context)
    {
        effect.setGrace (static_cast<const ActionContext&> (context).effect);
    }
}
