#include "ui/PopupMenuButton.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    PopupMenuButton::PopupMenuButton (const juce::String& name, const juce::String& tooltip)
        : juce::TextButton (name, tooltip)
    {
    }

    void PopupMenuButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        auto& lf = getAppLookAndFeel();
        const int w = getWidth(), h = getHeight();

        getLookAndFeel().drawButtonBackground (g, *this, juce::Colours::transparentBlack, highlighted, down);

        int arrowX = 0, arrowWidth = 0;

        if (getButtonText().isNotEmpty())
        {
            arrowX = w - h;
            arrowWidth = h - 3;
        }
        else
        {
            if (w != h)
                return;

            arrowX = (w - h) / 2;
            arrowWidth = h;
        }

        paintContent (g, { 0, 0, arrowX, h }, highlighted, down);

        if (! isEnabled())
            return;

        const auto colour = getToggleState() ? juce::Colours::white : lf.textColour;

        if (doubleArrow)
            BaseLookAndFeel::drawDoubleDropDownArrow (g, colour, true, arrowX, 0, arrowWidth, h);
        else
            BaseLookAndFeel::drawDropDownArrow (g, colour, true, arrowX, 0, arrowWidth, h);
    }

    void PopupMenuButton::paintContent (juce::Graphics& g, juce::Rectangle<int> area, bool, bool)
    {
        if (getButtonText().isNotEmpty())
            getAppLookAndFeel().drawButtonTextInWidth (g, *this, 0, area.getWidth(), juce::Justification (36));
    }

    void PopupMenuButton::enablementChanged()
    {
        juce::TextButton::enablementChanged();
    }

    void PopupMenuButton::clicked()
    {
        juce::MessageManager::callAsync ([button = juce::Component::SafePointer<PopupMenuButton> (this)]
        {
            if (auto* b = button.getComponent())
                b->enablementChanged();
        });
    }
}
