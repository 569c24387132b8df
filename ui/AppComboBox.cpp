#include "ui/AppComboBox.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    AppComboBox::AppComboBox() : juce::ComboBox (juce::String()) {}

    void AppComboBox::mouseEnter (const juce::MouseEvent& e)
    {
        juce::ComboBox::mouseEnter (e);
        mouseOver = true;
        repaint();
    }

    void AppComboBox::mouseExit (const juce::MouseEvent& e)
    {
        juce::ComboBox::mouseExit (e);
        mouseOver = false;
        repaint();
    }

    void AppComboBox::clearMouseOver()
    {
        mouseOver = false;
        repaint();
    }

    void AppComboBox::showPopup()
    {
        clearMouseOver();
        juce::ComboBox::showPopup();
    }

    void AppComboBox::paint (juce::Graphics& g)
    {
        int labelRight = getWidth();

        for (auto* child : getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                labelRight = label->getRight();

        getAppLookAndFeel().drawComboBoxWithHover (g, getWidth(), getHeight(), isMouseButtonDown(), mouseOver,
                                                   labelRight, 0, getWidth() - labelRight, getHeight(), *this);

        for (auto* child : getChildren())
        {
            auto* label = dynamic_cast<juce::Label*> (child);

            if (label == nullptr || getTextWhenNothingSelected().isEmpty()
                 || label->getText().isNotEmpty() || label->isBeingEdited())
                continue;

            auto font = label->getFont();
            g.setColour (findColour (juce::ComboBox::textColourId).withMultipliedAlpha (0.5f));
            g.setFont (font);

            auto area = label->getBounds();
            area = { area.getX() + 2, area.getY() + 1, juce::jmax (0, area.getWidth() - 4), juce::jmax (0, area.getHeight() - 2) };
            g.drawFittedText (getTextWhenNothingSelected(), area, label->getJustificationType(),
                              juce::jmax (1, (int) ((float) label->getHeight() / font.getHeight())), 0.0f);
        }
    }
}
