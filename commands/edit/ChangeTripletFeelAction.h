#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Triplet Feel...": sets the triplet feel of the target measures and the run after them. */
    class ChangeTripletFeelAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x37007;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int tripletFeelArg, int measureNumberArg, int id = ChangeTripletFeelAction::actionId) : EditActionContext (id), tripletFeel (tripletFeelArg), measureNumber (measureNumberArg) {}
            int tripletFeel;
            int measureNumber;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int tripletFeelArg, int measureNumberArg) { return std::make_shared<ActionContext> (tripletFeelArg, measureNumberArg); }

        /** The command's input dialog for a measure (below 0: the caret's measure). */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, int measure)
                : ActionDialog (document, "Triplet feel", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton), measureNumber (measure) {}

            const int measureNumber;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeTripletFeelAction (SongDoc* document);

        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeTripletFeelAction)
    };
}
