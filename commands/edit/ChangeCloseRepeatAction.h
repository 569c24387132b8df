#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;

    /** "Closing repeat...": "Closing repeat". */
    class ChangeCloseRepeatAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3700a;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ChangeCloseRepeatAction::actionId) {}

            int measureNumber = -1;
            int repeatCount = -1;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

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

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeCloseRepeatAction)
    };
}
