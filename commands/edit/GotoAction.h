#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    /** "Go to...": moves to a measure by number. */
    class GotoAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x3100a;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int measureNumberArg, int id = GotoAction::actionId) : EditActionContext (id), measureNumber (measureNumberArg) {}
            int measureNumber;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int measureNumberArg) { return std::make_shared<ActionContext> (measureNumberArg); }

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Go to", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit GotoAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GotoAction)
    };
}
