#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace cmn
{
    /** An on/off switch, drawn by the look-and-feel or by a painter its owner supplies. */
    class SwitchButton : public juce::ToggleButton
    {
    public:
        using Painter = std::function<void (juce::Graphics&, SwitchButton&, bool highlighted, bool down,
                                            bool firstStyle, bool secondStyle)>;

        explicit SwitchButton (const juce::String& buttonName);

        /** Paints the switch instead of the look-and-feel when set. */
        Painter customPainter;

        /** Handed to the painter: the look-and-feel's switch takes the first as text-at-left and the
            second as the dark-red on state. */
        bool firstStyle = true;
        bool secondStyle = false;

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        void colourChanged() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchButton)
    };
}
