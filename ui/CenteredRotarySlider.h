#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A bipolar rotary knob (-maximum … +maximum) whose value arc grows from the top centre to the
        left or the right, with a needle. A double-click sets it to 0. */
    class CenteredRotarySlider : public juce::Slider
    {
    public:
        CenteredRotarySlider (double maximum, double interval);

        /** The colour of the value arc; highlighted while the enabled knob is under the mouse or dragged. */
        virtual juce::Colour getValueColour (bool highlighted);

        void mouseDoubleClick (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        juce::String getTextFromValue (double value) override;
        double snapValue (double attemptedValue, juce::Slider::DragMode) override;

    protected:
        /** The slider and all of its parents are enabled. */
        bool isEnabledWithParents() const;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CenteredRotarySlider)
    };
}
