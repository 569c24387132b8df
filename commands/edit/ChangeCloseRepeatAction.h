#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Closing repeat...": sets the closing repeat count of a measure. */
    class ChangeCloseRepeatAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x3700a;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int countArg, int measureNumberArg, int id = ChangeCloseRepeatAction::actionId) : EditActionContext (id), count (countArg), measureNumber (measureNumberArg) {}
            int count;
            int measureNumber;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int countArg, int measureNumberArg) { return std::make_shared<ActionContext> (countArg, measureNumberArg); }

        /** The command's input dialog for a measure (below 0: the caret's measure). */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, int measure)
                : ActionDialog (document, "Closing repeat", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton), measureNumber (measure) {}

            const int measureNumber;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeCloseRepeatAction (SongDoc* document);

        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeCloseRepeatAction)
    };
}
