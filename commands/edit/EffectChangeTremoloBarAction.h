#pragma once

#include "commands/edit/EffectChangeActionBase.h"
#include "commands/dialogs/EffectPointsEditor.h"
#include "commands/edit/EffectDialogBase.h"

namespace pvl
{
    class SongFactory;
    class UndoableEdit;
    class EffectTremoloBar;

    /** "Tremolo Bar...": sets the tremolo bar of the caret's note, or removes it. */
    class EffectChangeTremoloBarAction : public EffectChangeActionBase
    {
    public:
        static constexpr int actionId = 0x3a00e;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The tremolo bar to set (the note then holds this very object); empty removes it. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (std::shared_ptr<EffectTremoloBar> newEffect, int id = EffectChangeTremoloBarAction::actionId)
                : EditActionContext (id), effect (std::move (newEffect)) {}

            const std::shared_ptr<EffectTremoloBar> effect;
        };

        /** A context of this command with the tremolo bar. */
        static std::shared_ptr<ActionContext> makeContext (std::shared_ptr<EffectTremoloBar> newEffect)
        {
            return std::make_shared<ActionContext> (std::move (newEffect));
        }

        /** The curve of the caret's note drawn on a point grid, starting from the note's
            tremolo bar or the first preset: Apply posts the drawn curve (none when the grid is empty
            or flat), Clear posts none, Cancel posts nothing. */
        class Dialog : public EffectDialogBase
        {
        public:
            explicit Dialog (SongDoc* document);

            /** The six presets of the tremolo bar, made through the factory. */
            static std::vector<std::shared_ptr<EffectPointsEditor::Preset>> makePresets (SongFactory& factory);

            EffectPointsEditor& getPointsEditor() const;

            void onApply() override;
            void onClear() override;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeTremoloBarAction (SongDoc* document);

    protected:
        bool hasEffect (const NoteEffect& effect) const override;
        bool wouldChange (const NoteEffect& effect, const ActionContextBase& context) const override;
        void apply (NoteEffect& effect, const ActionContextBase& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeTremoloBarAction)
    };
}
