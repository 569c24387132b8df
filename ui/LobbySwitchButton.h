#pragma once

#include "ui/AppLabel.h"
#include "ui/SwitchButton.h"

#include <functional>

namespace cmn
{
    /** A settings row: a label and an on/off switch whose state is read once from a getter and
        whose clicks hand the new state to onToggle. */
    class LobbySwitchButton : public juce::Component,
                              public juce::Button::Listener
    {
    public:
        LobbySwitchButton (const juce::String& text, const std::function<bool()>& getState,
                           std::function<void (bool)> onToggle, float labelProportion);
        ~LobbySwitchButton() override;

        float labelProportion;
        std::function<void (bool)> onToggle;

        AppLabel& getLabel() noexcept                   { return label; }
        SwitchButton& getSwitch() noexcept              { return switchButton; }

        void resized() override;
        void buttonClicked (juce::Button*) override;

    private:
        AppLabel label;
        SwitchButton switchButton;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LobbySwitchButton)
    };
}
