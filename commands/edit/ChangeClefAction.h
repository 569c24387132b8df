#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Clef...": sets the clef of the target measures and the run after them. */
    class ChangeClefAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x37003;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int clefArg, int id = ChangeClefAction::actionId) : EditActionContext (id), clef (clefArg) {}
            int clef;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int clefArg) { return std::make_shared<ActionContext> (clefArg); }

        /** The clef dialog the run operation builds: a clef chooser (ClefPanel) as its content.
            Apply runs the command with the chosen clef when it differs from the start clef. */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, const juce::String& title, unsigned buttons, int clefToShow)
                : ActionDialog (document, title, buttons), clef (clefToShow) {}

            /** The clef of the caret's measure when the dialog opened. */
            const int clef;

            int getPreferredWidth() override            { return 200; }
            void onApply() override;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeClefAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeClefAction)
    };
}
