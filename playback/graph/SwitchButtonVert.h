#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    /** A toggle button drawn as a vertical switch: the knob sits up when on. Clicking flips it. */
    class SwitchButtonVert : public juce::ToggleButton
    {
    public:
        SwitchButtonVert();

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };
}
