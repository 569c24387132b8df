#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Triplet": sets the tuplet of the caret's beat. */
    class ChangeDivisionTypeAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x38010;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int entersArg, int timesArg, int id = ChangeDivisionTypeAction::actionId) : EditActionContext (id), enters (entersArg), times (timesArg) {}
            int enters;
            int times;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int entersArg, int timesArg) { return std::make_shared<ActionContext> (entersArg, timesArg); }

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "action.beat.change-tuplet", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDivisionTypeAction (SongDoc* document);

        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDivisionTypeAction)
    };
}
