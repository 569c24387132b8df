#pragma once

#include "commands/edit/EffectChangeActionBase.h"
#include "commands/dialogs/EffectPointsEditor.h"
#include "commands/edit/EffectDialogBase.h"

namespace pvl
{
    class SongFactory;
    class UndoableEdit;
    class EffectBend;

    /** "Bend...": sets the bend of the caret's note, or removes it. */
    class EffectChangeBendAction : public EffectChangeActionBase
    {
    public:
        static constexpr int actionId = 0x3a00d;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The bend to set (the note then holds this very object); empty removes it. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (std::shared_ptr<EffectBend> newEffect, int id = EffectChangeBendAction::actionId)
                : EditActionContext (id), effect (std::move (newEffect)) {}

            const std::shared_ptr<EffectBend> effect;
        };

        /** A context of this command with the bend. */
        static std::shared_ptr<ActionContext> makeContext (std::shared_ptr<EffectBend> newEffect)
        {
            return std::make_shared<ActionContext> (std::move (newEffect));
        }

        /** The curve of the caret's note drawn on a point grid, starting from the note's
            bend or the first preset: Apply posts the drawn curve (none when the grid is empty
            or flat), Clear posts none, Cancel posts nothing. */
        class Dialog : public EffectDialogBase
        {
        public:
            explicit Dialog (SongDoc* document);

            /** The six presets of the bend, made through the factory. */
            static std::vector<std::shared_ptr<EffectPointsEditor::Preset>> makePresets (SongFactory& factory);

            EffectPointsEditor& getPointsEditor() const;

            void onApply() override;
            void onClear() override;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeBendAction (SongDoc* document);

    protected:
        bool hasEffect (const NoteEffect& effect) const override;
        bool wouldChange (const NoteEffect& effect, const ActionContextBase& context) const override;
        void apply (NoteEffect& effect, const ActionContextBase& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeBendAction)
    };
}
