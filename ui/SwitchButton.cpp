#include "ui/SwitchButton.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    SwitchButton::SwitchButton (const juce::String& buttonName) : juce::ToggleButton (buttonName) {}

    void SwitchButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        if (customPainter != nullptr)
            customPainter (g, *this, highlighted, down, firstStyle, secondStyle);
        else
            getAppLookAndFeel().drawSwitchButton (g, *this, highlighted, down, firstStyle, secondStyle);
    }

    void SwitchButton::colourChanged()
    {
        repaint();
    }
}
