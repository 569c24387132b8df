#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Add measure...": inserts empty measures before or after the caret's measure, or after the last. */
    class AddMeasureAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x37000;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int positionArg, int countArg, int id = AddMeasureAction::actionId) : EditActionContext (id), position (positionArg), count (countArg) {}
            int position;
            int count;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int positionArg, int countArg) { return std::make_shared<ActionContext> (positionArg, countArg); }

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Add a measure(s)", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit AddMeasureAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddMeasureAction)
    };
}
