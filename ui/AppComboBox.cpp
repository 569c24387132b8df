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
        juce::Label* label = nullptr;

        for (auto* child : getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                label = l;

        const int labelRight = label != nullptr ? label->getRight() : getWidth();

        getAppLookAndFeel().drawComboBoxWithHover (g, getWidth(), getHeight(), isMouseButtonDown(), mouseOver,
                                                   labelRight, 0, getWidth() - labelRight, getHeight(), *this);

        if (label == nullptr || getTextWhenNothingSelected().isEmpty()
             || label->getText().isNotEmpty() || label->isBeingEdited())
            return;

        auto font = label->getFont();
        g.setColour (findColour (juce::ComboBox::textColourId).withMultipliedAlpha (0.5f));
        g.setFont (font);

        g.drawFittedText (getTextWhenNothingSelected(), label->getBounds().reduced (2, 1), label->getJustificationType(),
                          juce::jmax (1, (int) ((float) label->getHeight() / font.getHeight())), 0.0f);
    }
}
