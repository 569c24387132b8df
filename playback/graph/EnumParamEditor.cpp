#include "playback/graph/EnumParamEditor.h"

namespace pvl
{
    EnumParamEditor::EnumParamEditor (EnumPluginParameter& p)
        : PluginParamEditor (p), enumParameter (p)
    {
        combo.addListener (this);
    }

    EnumParamEditor::~EnumParamEditor()
    {
        combo.removeListener (this);
    }

    void EnumParamEditor::setup (int width)
    {
        setUpNameLabel (nameLabel, juce::Justification::centredLeft, width);

        combo.clear (juce::dontSendNotification);
        combo.addItemList (enumParameter.getChoices(), 1);
        combo.setSize (width, comboHeight);
        addAndMakeVisible (combo);

        changeListenerCallback (nullptr);

        int w = 0, h = 0;
        getPreferredSize (w, h);
        setSize (w, h);
    }

    void EnumParamEditor::getPreferredSize (int& width, int& height)
    {
        width = juce::jmax (nameLabel.getWidth(), combo.getWidth());
        height = nameLabel.getHeight() + combo.getHeight();
    }

    void EnumParamEditor::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        combo.setSelectedId (PluginParameter::roundToIndex (parameter.getValue()) + 1, juce::dontSendNotification);
    }

    void EnumParamEditor::comboBoxChanged (juce::ComboBox*)
    {
        const auto id = combo.getSelectedId();

        if (id != PluginParameter::roundToIndex (parameter.getValue()) + 1)
            parameter.setValue ((float) (id - 1));
    }
}
