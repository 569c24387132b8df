#pragma once

#include "commands/edit/EffectChangeActionBase.h"
#include "commands/dialogs/TrillEditor.h"
#include "commands/edit/EffectDialogBase.h"

namespace pvl
{
    class SongFactory;
    class UndoableEdit;
    class EffectTrill;

    /** "Trill...": sets the trill of the caret's note, or removes it. */
    class EffectChangeTrillAction : public EffectChangeActionBase
    {
    public:
        static constexpr int actionId = 0x3a011;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The trill to set (the note then holds this very object); empty removes it. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (std::shared_ptr<EffectTrill> newEffect, int id = EffectChangeTrillAction::actionId)
                : EditActionContext (id), effect (std::move (newEffect)) {}

            const std::shared_ptr<EffectTrill> effect;
        };

        /** A context of this command with the trill. */
        static std::shared_ptr<ActionContext> makeContext (std::shared_ptr<EffectTrill> newEffect)
        {
            return std::make_shared<ActionContext> (std::move (newEffect));
        }

        /** The trill of the caret's note in its editor: Apply posts a new one made from the
            controls, Clear posts none, Cancel posts nothing. */
        class Dialog : public EffectDialogBase
        {
        public:
            explicit Dialog (SongDoc* document);

            TrillEditor& getEffectEditor() const;

            /** A new trill from the song factory, as the controls describe it. */
            std::shared_ptr<EffectTrill> makeEffect() const;

            void onApply() override;
            void onClear() override;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeTrillAction (SongDoc* document);

    protected:
        bool hasEffect (const NoteEffect& effect) const override;
        bool wouldChange (const NoteEffect& effect, const ActionContextBase& context) const override;
        void apply (NoteEffect& effect, const ActionContextBase& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeTrillAction)
    };
}
