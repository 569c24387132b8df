#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/dialogs/TrillEditor.h"
#include "commands/edit/EffectDialogBase.h"

namespace pvl
{
    class SongFactory;
    class EffectTrill;
    class UndoableEdit;

    /** "Trill...": "Trill". */
    class EffectChangeTrillAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3a011;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (EffectChangeTrillAction::actionId) {}

            std::shared_ptr<EffectTrill> effect;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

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

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeTrillAction)
    };
}
