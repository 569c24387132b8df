#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;

    /** "Triplet": "action.beat.change-tuplet". */
    class ChangeDivisionTypeAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x38010;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ChangeDivisionTypeAction::actionId) {}

            int enters = -1;
            int times = -1;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "action.beat.change-tuplet", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDivisionTypeAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDivisionTypeAction)
    };
}
