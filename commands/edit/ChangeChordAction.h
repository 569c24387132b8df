#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class Chord;
    class UndoableEdit;

    /** "Chord...": "Beat chord". */
    class ChangeChordAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x38004;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ChangeChordAction::actionId) {}

            std::shared_ptr<Chord> chord;
            bool clear = false;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Beat chord", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeChordAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeChordAction)
    };
}
