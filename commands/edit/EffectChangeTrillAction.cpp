#include "commands/edit/EffectChangeTrillAction.h"

#include "score/model/EffectTrill.h"
#include "score/model/NoteEffect.h"

namespace pvl
{
    namespace
    {
        bool sameTrillDuration (const Duration& a, const Duration& b)
        {
            return a.getValue() == b.getValue() && a.isDotted() == b.isDotted() && a.isDoubleDotted() == b.isDoubleDotted()
                    && a.getDivisionType().equals (b.getDivisionType());
        }
    }

    EffectChangeTrillAction::EffectChangeTrillAction (SongDoc* doc)
        : EffectChangeActionBase (doc, "Trill...", "Trill", actionId, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeTrillAction::hasEffect (const NoteEffect& effect) const
    {
        return effect.getTrill() != nullptr;
    }

    bool EffectChangeTrillAction::wouldChange (const NoteEffect& effect, const ActionContextBase& context) const
    {
        const auto* given = dynamic_cast<const ActionContext*> (&context);

        if (given == nullptr)
            return false;

        const auto& c = *given;

        if (c.effect == nullptr)
            return effect.getTrill() != nullptr;

        const auto& t = effect.getTrill();
        return ! (t != nullptr && t->getFret() == c.effect->getFret() && sameTrillDuration (t->getDuration(), c.effect->getDuration()));
    }

    void EffectChangeTrillAction::apply (NoteEffect& effect, const ActionContextBase& context)
    {
        effect.setTrill (static_cast<const ActionContext&> (context).effect);
    }
}
