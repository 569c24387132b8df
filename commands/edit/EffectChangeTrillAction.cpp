#include "commands/edit/EffectChangeTrillAction.h"

#include "commands/framework/ActionManager.h"
#include "score/model/EffectTrill.h"
#include "score/model/NoteEffect.h"
#include "score/model/SongFactory.h"

namespace pvl
{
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
        return ! (t != nullptr && t->getFret() == c.effect->getFret() && t->getDuration().equals (c.effect->getDuration()));
    }

    void EffectChangeTrillAction::apply (NoteEffect& effect, const ActionContextBase& context)
    {
        effect.setTrill (static_cast<const ActionContext&> (context).effect);
    }
    //==============================================================================
    EffectChangeTrillAction::Dialog::Dialog (SongDoc* document)
        : EffectDialogBase (document, actionId, std::make_unique<TrillEditor> (document, getCaretNote (document)))
    {
    }

    TrillEditor& EffectChangeTrillAction::Dialog::getEffectEditor() const
    {
        return static_cast<TrillEditor&> (getEditor());
    }

    std::shared_ptr<EffectTrill> EffectChangeTrillAction::Dialog::makeEffect() const
    {
        auto& editor = getEffectEditor();
        auto trill = getFactory (getDocument())->createEffectTrill();
        trill->getDuration() = editor.getSpeedButtons().getSelectedDuration();
        trill->setFret (juce::jmax (0, editor.getFretList().getFret()));
        return trill;
    }

    void EffectChangeTrillAction::Dialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeTrill (makeEffect());
    }

    void EffectChangeTrillAction::Dialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeTrill (nullptr);
    }
}
