#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;

    /** "Time Signature...": "Time signature". */
    class ChangeTimeSignatureAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x37005;
        static constexpr juce::uint32 actionFlags = 0x1f15f;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ChangeTimeSignatureAction::actionId) {}

            int numerator = -1;
            int denominator = -1;
            int measureNumber = -1;
            int applyOption = 0;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command's input dialog for a time signature (below 0: the caret measure's). */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, int numeratorToShow, int denominatorToShow)
                : ActionDialog (document, "Time signature", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton),
                  numerator (numeratorToShow), denominator (denominatorToShow) {}

            const int numerator, denominator;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeTimeSignatureAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeTimeSignatureAction)
    };
}
