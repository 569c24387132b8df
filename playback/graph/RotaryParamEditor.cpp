#include "playback/graph/RotaryParamEditor.h"

namespace pvl
{
    RotaryParamEditor::RotaryParamEditor (PluginParameter& p)
        : PluginParamEditor (p)
    {
        setUpNameLabel (nameLabel, juce::Justification::centred, knobSize);

        knob.setRange (p.getDisplayStart(), p.getDisplayEnd(), p.getInterval());

        if (p.getLabel().isNotEmpty())
            knob.setTextValueSuffix (p.getLabel());

        knob.setSize (knobSize, knobSize);
        knob.addListener (this);
        addAndMakeVisible (knob);

        updateKnob();
        setSize (knobSize, knobSize + labelHeight);
    }

    RotaryParamEditor::~RotaryParamEditor()
    {
        knob.removeListener (this);
    }

    void RotaryParamEditor::updateKnob()
    {
        const auto value = knob.getMinimum() + (knob.getMaximum() - knob.getMinimum()) * parameter.getNormalisedValue();

        if (value != knob.getValue())
            knob.setValue (value, juce::dontSendNotification);
    }

    void RotaryParamEditor::sliderValueChanged (juce::Slider*)
    {
        const auto position = (float) ((knob.getValue() - knob.getMinimum()) / (knob.getMaximum() - knob.getMinimum()));

        if (position != parameter.getNormalisedValue())
            parameter.setValue (parameter.getMinValue() + (parameter.getMaxValue() - parameter.getMinValue()) * position);
    }
}
