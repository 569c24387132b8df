#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;

    /** "Duration...": "Duration". */
    class ChangeDurationAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x38005;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ChangeDurationAction::actionId) {}

            int noteValue = -1;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The dialog the run operation builds around an editor as its content. */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, const juce::String& title, unsigned buttons) : ActionDialog (document, title, buttons) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDurationAction (SongDoc* document);

        /** Only while the caret stands on a beat. */
        bool isEnabled() const override;

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        ChangeDurationAction (SongDoc* document, const juce::String& name, const juce::String& description,
                              int id, juce::uint32 flags, const juce::KeyPress& defaultKey);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDurationAction)
    };
}
