#include "ui/OwnerDrawComboBox.h"

namespace cmn
{
    OwnerDrawComboBox::ComboLabel::ComboLabel (OwnerDrawComboBox& owner)
        : AppLabel (juce::String(), juce::String()), comboBox (owner)
    {
    }

    void OwnerDrawComboBox::ComboLabel::paint (juce::Graphics& g)
    {
        comboBox.drawComboItem (g, comboBox.getSelectedId(), getLocalBounds(), false, comboBox.isEnabled(), false);
    }
}
