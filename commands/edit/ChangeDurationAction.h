#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Duration...": "Duration". Sets the note value of the caret's beat (no dots, the caret's
        tuplet); the seven fixed-value commands execute as this one with their value. */
    class ChangeDurationAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x38005;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The note value to set: 1, 2, 4, 8, 16, 32 or 64. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int noteValue, int id = ChangeDurationAction::actionId) : EditActionContext (id), value (noteValue) {}
            const int value;
        };

        /** A context of this command with the note value. */
        static std::shared_ptr<ActionContext> makeContext (int noteValue);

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
