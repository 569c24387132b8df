#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/dialogs/StrokeDurationDialog.h"

namespace pvl
{
    class UndoableEdit;

    /** "Brush downstroke...": "Brush downstroke". */
    class ChangeDownstrokeAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3801c;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ChangeDownstrokeAction::actionId) {}

            int strokeDuration = -1;
            int direction = 0;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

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

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDownstrokeAction)
    };
}
