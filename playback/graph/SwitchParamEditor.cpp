#include "playback/graph/SwitchParamEditor.h"

namespace pvl
{
    SwitchParamEditor::SwitchParamEditor (BoolPluginParameter& p)
        : PluginParamEditor (p), boolParameter (p)
    {
        setUpNameLabel (nameLabel, juce::Justification::centred, knobSize);
        button.setSize (knobSize, knobSize);
        button.addListener (this);
        addAndMakeVisible (button);

        changeListenerCallback (nullptr);
        setSize (knobSize, knobSize + labelHeight);
    }

    SwitchParamEditor::~SwitchParamEditor()
    {
        button.removeListener (this);
    }

    void SwitchParamEditor::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        button.setToggleState (boolParameter.isOn(), juce::dontSendNotification);
    }

    void SwitchParamEditor::buttonClicked (juce::Button*)
    {
        const auto on = button.getToggleState();

        if (on != boolParameter.isOn())
            boolParameter.setValue (on ? 1.0f : 0.0f);
    }
}
