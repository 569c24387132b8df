#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    /** The rubber band the editing kit draws while the mouse drags over the score: a translucent
        rectangle in the accent colour. Not opaque; it ignores the mouse so that the view under it
        keeps receiving the drag. */
    class MeasureLasso : public juce::Component
    {
    public:
        MeasureLasso();
        ~MeasureLasso() override;

        void paint (juce::Graphics&) override;

        /** Shows the rectangle spanned by the two points (in the parent's coordinates). */
        void showBetween (juce::Point<int> from, juce::Point<int> to);

        /** Hides it again. */
        void dismiss();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeasureLasso)
    };
}
