#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/dialogs/StrokeDurationDialog.h"

namespace pvl
{
    /** The two brush-stroke commands: each sets the stroke of the caret's beat to the duration and
        direction of its context, and is checked while the caret's beat strokes its own way. Both
        dialogs post through "Brush downstroke...", each with its own direction. */
    class BrushStrokeActionBase : public EditActionBase
    {
    public:
        /** The arguments of one run and, once it ran, its undo record. A negative value is
            refused. */
        class StrokeContext : public EditActionContext
        {
        public:
            StrokeContext (int valueArg, int directionArg, int id) : EditActionContext (id), value (valueArg), direction (directionArg) {}
            int value;
            int direction;
        };

        /** The stroke dialog: Apply posts the chosen duration with the dialog's direction, Clear
            removes the stroke. */
        class StrokeDialog : public StrokeDurationDialog
        {
        public:
            StrokeDialog (SongDoc* document, const juce::String& title, int applyDirection)
                : StrokeDurationDialog (document, title), appliedDirection (applyDirection) {}

            void onApply() override;
            void onClear() override;

            /** The stroke shown: duration 4 and no direction, or the caret beat's stroke. */
            int strokeDuration = 4;
            int direction = 0;

        private:
            const int appliedDirection;
        };

        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        /** The command whose checked state is a stroke of this direction (-1 down, 1 up). */
        BrushStrokeActionBase (SongDoc* document, const juce::String& name, const juce::String& description,
                               int id, juce::uint32 flags, const juce::KeyPress& key, int strokeDirection);

    private:
        const int checkedDirection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrushStrokeActionBase)
    };
}
