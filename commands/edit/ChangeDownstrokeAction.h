#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/dialogs/StrokeDurationDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Brush downstroke...": sets the stroke of the caret's beat; every stroke change, up strokes included, runs as this command. */
    class ChangeDownstrokeAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x3801c;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int valueArg, int directionArg, int id = ChangeDownstrokeAction::actionId) : EditActionContext (id), value (valueArg), direction (directionArg) {}
            int value;
            int direction;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int valueArg, int directionArg) { return std::make_shared<ActionContext> (valueArg, directionArg); }

        /** The stroke dialog: Apply posts the chosen duration, Clear removes the stroke. */
        class Dialog : public StrokeDurationDialog
        {
        public:
            Dialog (SongDoc* document, const juce::String& title) : StrokeDurationDialog (document, title) {}

            void onApply() override;
            void onClear() override;

            /** The stroke shown: duration 4 and no direction, or the caret beat's stroke. */
            int strokeDuration = 4;
            int direction = 0;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDownstrokeAction (SongDoc* document);

        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDownstrokeAction)
    };
}
