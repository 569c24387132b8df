#include "ui/LobbySheetListBox.h"
#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    LobbySheetListBox::LobbySheetListBox() : juce::ListBox (juce::String(), nullptr) {}

    LobbySheetListBox::~LobbySheetListBox() = default;

    void LobbySheetListBox::paint (juce::Graphics& g)
    {
        if (! contentUpdated)
        {
            contentUpdated = true;
            updateContent();
        }

        if (transparent)
            return;

        if (auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*> (&getLookAndFeel()))
            g.fillAll (lookAndFeel->findColour (juce::ListBox::backgroundColourId, this));
        else
            g.fillAll (getLookAndFeel().findColour (juce::ListBox::backgroundColourId));
    }

    void LobbySheetListBox::colourChanged()
    {
        if (! transparent)
        {
            juce::ListBox::colourChanged();
            return;
        }

        setOpaque (false);

        if (auto* viewport = getViewport())
            viewport->setOpaque (false);

        repaint();
    }
}
