#pragma once

#include "commands/edit/EffectChangeActionBase.h"
#include "commands/dialogs/GraceEditor.h"
#include "commands/edit/EffectDialogBase.h"

namespace pvl
{
    class SongFactory;
    class UndoableEdit;
    class EffectGrace;

    /** "Grace...": sets the grace of the caret's note, or removes it. */
    class EffectChangeGraceAction : public EffectChangeActionBase
    {
    public:
        static constexpr int actionId = 0x3a00f;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The grace to set (the note then holds this very object); empty removes it. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (std::shared_ptr<EffectGrace> newEffect, int id = EffectChangeGraceAction::actionId)
                : EditActionContext (id), effect (std::move (newEffect)) {}

            const std::shared_ptr<EffectGrace> effect;
        };

        /** A context of this command with the grace. */
        static std::shared_ptr<ActionContext> makeContext (std::shared_ptr<EffectGrace> newEffect)
        {
            return std::make_shared<ActionContext> (std::move (newEffect));
        }

        /** The grace note of the caret's note in its editor: Apply posts a new one made from the
            controls, Clear posts none, Cancel posts nothing. */
        class Dialog : public EffectDialogBase
        {
        public:
            explicit Dialog (SongDoc* document);

            GraceEditor& getEffectEditor() const;

            /** A new grace note from the song factory, as the controls describe it. */
            std::shared_ptr<EffectGrace> makeEffect() const;

            void onApply() override;
            void onClear() override;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeGraceAction (SongDoc* document);

    protected:
        bool hasEffect (const NoteEffect& effect) const override;
        bool wouldChange (const NoteEffect& effect, const ActionContextBase& context) const override;
        void apply (NoteEffect& effect, const ActionContextBase& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeGraceAction)
    };
}
