#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;

    /** "Clef...": "Clef". */
    class ChangeClefAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x37003;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ChangeClefAction::actionId) {}

            int clef = -1;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The clef dialog the run operation builds: a clef chooser as its content. */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, const juce::String& title, unsigned buttons, int clefToShow)
                : ActionDialog (document, title, buttons), clef (clefToShow) {}

            /** The clef of the caret's measure when the dialog opened. */
            const int clef;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeClefAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeClefAction)
    };
}
