#include "playback/synth/InternalMidiSynthEditor.h"

#include "playback/synth/InternalMidiSynth.h"
#include "playback/synth/SynthEditorLayout.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    InternalMidiSynthEditor::InternalMidiSynthEditor (InternalMidiSynth& plugin)
        : BasePluginEditor (plugin), synth (plugin)
    {
        instrumentLabel.setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (instrumentLabel);
        instrumentBox.addListener (this);
        addAndMakeVisible (instrumentBox);
        setSize (300, 160);
        instrumentBox.setSelectedId (synth.getCurrentProgram() + 1, juce::dontSendNotification);
        synth.addChangeListener (this);
    }

    InternalMidiSynthEditor::~InternalMidiSynthEditor()
    {
        synth.removeChangeListener (this);
        instrumentBox.removeListener (this);
    }

    void InternalMidiSynthEditor::resized()
    {
        const SynthEditorLayout layout (*this);
        auto area = layout.inner (getWidth(), getHeight());
        area.removeFromTop (juce::jmin (area.getHeight(), layout.rowHeight / 2));
        instrumentLabel.setBounds (layout.takeRow (area));
        instrumentBox.setBounds (layout.takeRow (area));
    }

    void InternalMidiSynthEditor::paint (juce::Graphics& g)
    {
        g.fillAll (cmn::getAppLookAndFeel().windowBackgroundColour);
    }

    void InternalMidiSynthEditor::comboBoxChanged (juce::ComboBox*)
    {
        synth.setCurrentProgram (instrumentBox.getSelectedId() - 1);
    }

    void InternalMidiSynthEditor::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        instrumentBox.setSelectedId (synth.getCurrentProgram() + 1, juce::dontSendNotification);
    }
}
