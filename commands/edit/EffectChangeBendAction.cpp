#include "commands/edit/EffectChangeBendAction.h"

#include "commands/framework/ActionManager.h"
#include "score/model/EffectBend.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/SongFactory.h"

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
    //==============================================================================
    namespace
    {
        std::shared_ptr<EffectPointsBase> currentCurve (SongDoc* document)
        {
            const auto note = EffectDialogBase::getCaretNote (document);

            if (note == nullptr)
                return nullptr;

            // The note's bend counts only when it has points.
            const auto& bend = note->getEffect().getBend();
            return bend != nullptr && bend->hasPoints() ? bend : nullptr;
        }
    }

    std::vector<std::shared_ptr<EffectPointsEditor::Preset>> EffectChangeBendAction::Dialog::makePresets (SongFactory& factory)
    {
        return { EffectPointsEditor::Preset::make (factory.createEffectBend(), "Bend", { { 0, 0 }, { 6, 4 }, { 12, 4 } }),
                 EffectPointsEditor::Preset::make (factory.createEffectBend(), "Bend-Release", { { 0, 0 }, { 3, 4 }, { 6, 4 }, { 9, 0 }, { 12, 0 } }),
                 EffectPointsEditor::Preset::make (factory.createEffectBend(), "Bend-Release-Bend", { { 0, 0 }, { 2, 4 }, { 4, 4 }, { 6, 0 }, { 8, 0 }, { 10, 4 }, { 12, 4 } }),
                 EffectPointsEditor::Preset::make (factory.createEffectBend(), "PreBend", { { 0, 4 }, { 12, 4 } }),
                 EffectPointsEditor::Preset::make (factory.createEffectBend(), "PreBend-Bend", { { 0, 4 }, { 2, 6 }, { 12, 6 } }),
                 EffectPointsEditor::Preset::make (factory.createEffectBend(), "PreBend-Release", { { 0, 4 }, { 4, 4 }, { 8, 0 }, { 12, 0 } }) };
    }

    EffectChangeBendAction::Dialog::Dialog (SongDoc* document)
        : EffectDialogBase (document, actionId,
                            std::make_unique<EffectPointsEditor> (document, makePresets (*getFactory (document)), false,
                                                                  currentCurve (document)))
    {
    }

    EffectPointsEditor& EffectChangeBendAction::Dialog::getPointsEditor() const
    {
        return static_cast<EffectPointsEditor&> (getEditor());
    }

    void EffectChangeBendAction::Dialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeBend (std::dynamic_pointer_cast<EffectBend> (getPointsEditor().getEditorPanel().getEffect()));
    }

    void EffectChangeBendAction::Dialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runEffectChangeBend (nullptr);
    }
}
