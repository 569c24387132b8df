#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;

    /** "Special paste...": "Special paste". */
    class PasteSpecialAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x31005;
        static constexpr juce::uint32 actionFlags = 0x215f;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (PasteSpecialAction::actionId) {}

            int copies = 1;
            bool replaceExisting = false;
            std::shared_ptr<UndoableEdit> undoRecord;
            std::shared_ptr<UndoableEdit> secondUndoRecord;
        };

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Special paste", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit PasteSpecialAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PasteSpecialAction)
    };
}
