#include "commands/edit/EffectChangeTremoloBarAction.h"

#include "commands/framework/ActionManager.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/SongFactory.h"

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
    //==============================================================================
    namespace
    {
        std::shared_ptr<EffectPointsBase> currentCurve (SongDoc* document)
        {
            const auto note = EffectDialogBase::getCaretNote (document);

            if (note == nullptr)
                return nullptr;

            // A tremolo bar counts even without points: the grid then starts empty.
            return note->getEffect().getTremoloBar();
        }
    }

    std::vector<std::shared_ptr<EffectPointsEditor::Preset>> EffectChangeTremoloBarAction::Dialog::makePresets (SongFactory& factory)
    {
        return { EffectPointsEditor::Preset::make (factory.createEffectTremoloBar(), "Dip Up", { { 0, 0 }, { 6, 4 }, { 12, 0 } }),
                 EffectPointsEditor::Preset::make (factory.createEffectTremoloBar(), "Dip Down", { { 0, 0 }, { 6, -4 }, { 12, 0 } }),
                 EffectPointsEditor::Preset::make (factory.createEffectTremoloBar(), "Dive Down", { { 0, 0 }, { 9, -4 }, { 12, -4 } }),
                 EffectPointsEditor::Preset::make (factory.createEffectTremoloBar(), "Dive Up", { { 0, 0 }, { 9, 4 }, { 12, 4 } }),
                 EffectPointsEditor::Preset::make (factory.createEffectTremoloBar(), "Release Down", { { 0, 4 }, { 9, 4 }, { 12, 0 } }),
                 EffectPointsEditor::Preset::make (factory.createEffectTremoloBar(), "Release Up", { { 0, -4 }, { 9, -4 }, { 12, 0 } }) };
    }

    EffectChangeTremoloBarAction::Dialog::Dialog (SongDoc* document)
        : EffectDialogBase (document, actionId,
                            std::make_unique<EffectPointsEditor> (document, makePresets (*getFactory (document)), true,
                                                                  currentCurve (document)))
    {
    }

    EffectPointsEditor& EffectChangeTremoloBarAction::Dialog::getPointsEditor() const
    {
        return static_cast<EffectPointsEditor&> (getEditor());
    }

    void EffectChangeTremoloBarAction::Dialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeTremoloBar (std::dynamic_pointer_cast<EffectTremoloBar> (getPointsEditor().getEditorPanel().getEffect()));
    }

    void EffectChangeTremoloBarAction::Dialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeTremoloBar (nullptr);
    }
}
