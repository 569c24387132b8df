#include "dsp/gui/PopupDisplayComponent.h"

#include "dsp/gui/EQFilterControl.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace cmn
{
    MultiBandEQEditor::PopupDisplayComponent::PopupDisplayComponent (EQFilterControl& o)
        : owner (o), font (getAppLookAndFeel().font)
    {
        setAlwaysOnTop (true);
        setAllowedPlacement (juce::BubbleComponent::below);
        setInterceptsMouseClicks (false, false);
    }

    MultiBandEQEditor::PopupDisplayComponent::~PopupDisplayComponent()
    {
        stopTimer();
    }

    void MultiBandEQEditor::PopupDisplayComponent::setText (const juce::String& newText)
    {
        text = newText;
        setPosition (&owner);
        repaint();
    }

    void MultiBandEQEditor::PopupDisplayComponent::getContentSize (int& width, int& height)
    {
        width = (int) std::ceil (font.getStringWidthFloat (text)) + 18;
        height = (int) (font.getHeight() * 1.6f);
    }

    void MultiBandEQEditor::PopupDisplayComponent::paintContent (juce::Graphics& g, int width, int height)
    {
        g.setFont (font);
        g.setColour (getAppLookAndFeel().textColour);
        g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1);
    }

    void MultiBandEQEditor::PopupDisplayComponent::timerCallback()
    {
        stopTimer();
        owner.getEditor().deletePopup();    // deletes this bubble: nothing may follow
    }
}
