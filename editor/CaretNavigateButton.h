#pragma once

#include "commands/framework/ActionPropAdapter.h"
#include "ui/SvgDrawableButton.h"

namespace pvl
{
    /** An arrow button of the instrument panels' toolbar: it steps the caret by beat (caret mode)
        or the transport by measure, back or forward, through the commands of the document, and
        takes its enabled and ticked state from the command it is bound to whenever the caret's
        measure (transport mode) or beat (caret mode) changes or a command ran.

        Message thread.
    */
    class CaretNavigateButton : public cmn::SvgDrawableButton,
                                public juce::Button::Listener,
                                public ActionPropAdapter
    {
    public:
        enum Direction { back = 0, forward = 1 };

        static constexpr int backImage = 1674, forwardImage = 1675;

        /** caretMode: steps the caret by beat; else steps the transport by measure. */
        CaretNavigateButton (SongDoc& document, int direction, bool caretMode);
        ~CaretNavigateButton() override;

        int getDirection() const noexcept                               { return direction; }
        bool isCaretMode() const noexcept                               { return caretMode; }

        /** The command the button runs for a direction and a mode. */
        static int getActionIdFor (int direction, bool caretMode);

        void buttonClicked (juce::Button*) override;

    protected:
        void onMeasureChanged (Caret& caret, bool enabled, bool ticked) override;
        void onBeatChanged (Caret& caret, Beat* beat, bool enabled, bool ticked) override;

    private:
        void applyState (bool enabled, bool ticked);

        const int direction;
        const bool caretMode;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaretNavigateButton)
    };
}
