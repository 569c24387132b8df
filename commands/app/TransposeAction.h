#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;

    /** "Transpose notes...": "Transpose notes". */
    class TransposeAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3c001;
        static constexpr juce::uint32 actionFlags = 0x1f1d7;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (TransposeAction::actionId) {}

            int scope = 1;
            int semitones = 0;
            bool keepStrings = false;
            bool transposeChords = false;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Transpose notes", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit TransposeAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransposeAction)
    };
}
