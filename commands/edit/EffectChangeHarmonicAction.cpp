#include "commands/edit/EffectChangeHarmonicAction.h"

#include "commands/framework/ActionManager.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    EffectChangeHarmonicAction::EffectChangeHarmonicAction (SongDoc* doc)
        : ActionBase (doc, "Harmonic...", "Harmonic", actionId, actionFlags, juce::KeyPress ('h', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeHarmonicAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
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
