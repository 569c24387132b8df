#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    /** The time-signature dialog's denominator slider: a range of 1 to 32 whose values are
        limited to the note values 1, 2, 4, 8, 16 and 32. A drag takes the largest allowed value
        not above the pointer; a key, the text box or the wheel steps to the allowed neighbour.
    */
    class DenominatorSlider : public juce::Slider
    {
    public:
        DenominatorSlider();
        ~DenominatorSlider() override;

        double snapValue (double attemptedValue, DragMode dragMode) override;

        /** The arrow keys step to the allowed neighbour (the stock slider would add its
            interval without snapping). */
        bool keyPressed (const juce::KeyPress& key) override;

    private:
        static constexpr double allowed[] { 1.0, 2.0, 4.0, 8.0, 16.0, 32.0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DenominatorSlider)
    };
}
