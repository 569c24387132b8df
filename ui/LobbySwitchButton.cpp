#include "ui/LobbySwitchButton.h"

namespace cmn
{
    LobbySwitchButton::LobbySwitchButton (const juce::String& text, const std::function<bool()>& getState,
                                          std::function<void (bool)> toggle, float proportion)
        : labelProportion (proportion), onToggle (std::move (toggle)),
          label (juce::String(), text), switchButton (juce::String())
    {
        setOpaque (false);
        label.setJustificationType (juce::Justification::centredLeft);
        switchButton.setToggleState (getState != nullptr && getState(), juce::dontSendNotification);
        switchButton.setTooltip (text);
        addAndMakeVisible (label);
        addAndMakeVisible (switchButton);
        switchButton.addListener (this);
    }

    LobbySwitchButton::~LobbySwitchButton()
    {
        switchButton.removeListener (this);
    }

    void LobbySwitchButton::resized()
    {
        const int labelWidth = juce::jmin (getWidth(), juce::roundToInt ((float) getWidth() * labelProportion));
        label.setBounds (0, 0, labelWidth, getHeight());
        switchButton.setBounds (labelWidth, 0, juce::jmax (0, juce::roundToInt ((float) getHeight() * 1.75f)), getHeight());
    }

    void LobbySwitchButton::buttonClicked (juce::Button* button)
    {
        if (button == &switchButton && onToggle != nullptr)
            onToggle (switchButton.getToggleState());
    }
}
