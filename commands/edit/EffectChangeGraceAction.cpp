#include "commands/edit/EffectChangeGraceAction.h"

#include "commands/framework/ActionManager.h"
#include "score/model/EffectGrace.h"
#include "score/model/NoteEffect.h"
#include "score/model/SongFactory.h"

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
    //==============================================================================
    EffectChangeGraceAction::Dialog::Dialog (SongDoc* document)
        : EffectDialogBase (document, actionId, std::make_unique<GraceEditor> (document, getCaretNote (document)))
    {
    }

    GraceEditor& EffectChangeGraceAction::Dialog::getEffectEditor() const
    {
        return static_cast<GraceEditor&> (getEditor());
    }

    std::shared_ptr<EffectGrace> EffectChangeGraceAction::Dialog::makeEffect() const
    {
        auto& editor = getEffectEditor();
        auto grace = getFactory (getDocument())->createEffectGrace();
        const int noteValue = editor.getDurationButtons().getSelectedDuration().getValue();
        const int dynamic = editor.getDynamicButtons().getSelectedId();

        grace->setFret (juce::jmax (0, editor.getFretList().getFret()));
        grace->setDead (editor.getDeadNoteButton().getToggleState());
        grace->setDuration (noteValue == Duration::thirtySecond ? 2 : noteValue == Duration::sixtyFourth ? 1 : 3);
        grace->setDynamic (dynamic != 0 ? dynamic : 79);
        grace->setOnBeat (editor.getPositionButtons().getSelectedId() == 1);
        grace->setTransition (editor.getTransitionButtons().getSelectedId());
        return grace;
    }

    void EffectChangeGraceAction::Dialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeGrace (makeEffect());
    }

    void EffectChangeGraceAction::Dialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeGrace (nullptr);
    }
}
