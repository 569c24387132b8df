#include "ui/PanSlider.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    namespace
    {
        constexpr double panRange = 100.0;
        constexpr int panPopupHoverTimeoutMs = 2000;
    }

    PanSlider::PanSlider() : CenteredRotarySlider (panRange, 1.0)
    {
        setPopupDisplayEnabled (true, true, nullptr, panPopupHoverTimeoutMs);
        setTextValueSuffix (" %");
        setNumDecimalPlacesToDisplay (0);
        setScrollWheelEnabled (true);

        onValueChange = [this]
        {
            const auto value = getPan();
            listeners.call ([this, value] (Listener& l) { l.panSliderValueChanged (this, value); });
        };

        onDragStart = [this]
        {
            dragStartValue = getPan();
            listeners.call ([this] (Listener& l) { l.panSliderDragStarted (this, dragStartValue); });
        };

        onDragEnd = [this]
        {
            const auto value = getPan();
            listeners.call ([this, value] (Listener& l) { l.panSliderDragEnded (this, dragStartValue, value); });
        };
    }

    PanSlider::~PanSlider() = default;

    void PanSlider::setPan (float value)
    {
        setValue (juce::jlimit (-panRange, panRange, (double) value), juce::dontSendNotification);
    }

    void PanSlider::addListener (Listener* l)
    {
        if (l != nullptr && ! listeners.contains (l))
            listeners.add (l);
    }

    void PanSlider::removeListener (Listener* l)      { listeners.remove (l); }

    juce::String PanSlider::getTextFromValue (double value)
    {
        const int n = juce::roundToInt (value);
        return juce::String ("Pan: ") + (n > 0 ? "+" : "") + juce::String (n) + getTextValueSuffix();
    }

    juce::Colour PanSlider::getValueColour (bool highlighted)
    {
        const auto level = getAppLookAndFeel().progressColour;

        if (highlighted)
            return level;

        return juce::Colour ((juce::uint8) (int) (level.getRed() * 0.8f), (juce::uint8) (int) (level.getGreen() * 0.8f),
                             (juce::uint8) (int) (level.getBlue() * 0.8f), level.getAlpha());
    }
}
