#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Text...": sets or removes the text of the caret's beat. */
    class ChangeTextAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x38003;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (juce::String textArg, bool clearArg, int id = ChangeTextAction::actionId) : EditActionContext (id), text (textArg), clear (clearArg) {}
            juce::String text;
            bool clear;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (juce::String textArg, bool clearArg) { return std::make_shared<ActionContext> (textArg, clearArg); }

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Beat info text", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeTextAction (SongDoc* document);

        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeTextAction)
    };
}
