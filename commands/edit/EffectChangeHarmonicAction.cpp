#include "commands/edit/EffectChangeHarmonicAction.h"

#include "commands/framework/ActionManager.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/NoteEffect.h"
#include "score/model/SongFactory.h"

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
    //==============================================================================
    EffectChangeHarmonicAction::Dialog::Dialog (SongDoc* document)
        : EffectDialogBase (document, actionId, std::make_unique<HarmonicEditor> (document, getCaretNote (document)))
    {
    }

    HarmonicEditor& EffectChangeHarmonicAction::Dialog::getEffectEditor() const
    {
        return static_cast<HarmonicEditor&> (getEditor());
    }

    std::shared_ptr<EffectHarmonic> EffectChangeHarmonicAction::Dialog::makeEffect() const
    {
        auto& editor = getEffectEditor();
        auto harmonic = getFactory (getDocument())->createEffectHarmonic();
        const int type = editor.getKindButtons().getSelectedId();

        harmonic->setType (type);
        harmonic->setData (type == EffectHarmonic::natural || type == EffectHarmonic::none
                               ? 0 : juce::jmax (0, editor.getNodeList().getSelectedId() - 1));
        return harmonic;
    }

    void EffectChangeHarmonicAction::Dialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeHarmonic (makeEffect());
    }

    void EffectChangeHarmonicAction::Dialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeHarmonic (nullptr);
    }
}
