#pragma once

#include "playback/graph/BasePluginEditor.h"
#include "playback/midi/InstrumentComboBox.h"
#include "ui/AppLabel.h"

namespace pvl
{
    class InternalMidiSynth;

    /** The editor of "Internal Midi Synth": one instrument chooser that sets the program
        (instrument k is program k: 0 the drum kit, 1..128 the General MIDI programs). */
    class InternalMidiSynthEditor : public BasePluginEditor,
                                    private juce::ComboBox::Listener,
                                    private juce::ChangeListener
    {
    public:
        explicit InternalMidiSynthEditor (InternalMidiSynth& plugin);
        ~InternalMidiSynthEditor() override;

        void resized() override;
        void paint (juce::Graphics& g) override;

        InstrumentComboBox& getInstrumentBox() noexcept             { return instrumentBox; }

    private:
        void comboBoxChanged (juce::ComboBox*) override;
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        InternalMidiSynth& synth;
        cmn::AppLabel instrumentLabel { "instrumentLabel", "Current instument:" };
        InstrumentComboBox instrumentBox { 1, false };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalMidiSynthEditor)
    };
}
