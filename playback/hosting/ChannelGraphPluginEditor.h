#pragma once

#include "dsp/gui/MeterCompBase.h"
#include "playback/graph/BasePluginEditor.h"
#include "playback/graph/PianoKeyboard.h"
#include "playback/midi/InstrumentComboBox.h"
#include "ui/AppComboBox.h"
#include "ui/PanSlider.h"

namespace pvl
{
    class ChannelGraphPlugin;

    /** The editor of "Midi Synth Plugin": MIDI channel, instrument, reverb knob, the level meter
        that is also the volume fader, pan and a piano keyboard that plays into the plug-in. */
    class ChannelGraphPluginEditor : public BasePluginEditor,
                                     private juce::ComboBox::Listener,
                                     private juce::ChangeListener,
                                     private cmn::LevelWatcher::MeterCompBase::Listener,
                                     private cmn::PanSlider::Listener,
                                     private juce::Slider::Listener
    {
    public:
        explicit ChannelGraphPluginEditor (ChannelGraphPlugin& plugin);
        ~ChannelGraphPluginEditor() override;

        /** Places the children; answers the size they need. */
        juce::Point<int> layoutComponents();

        void resized() override                                         { layoutComponents(); }
        void lookAndFeelChanged() override;

        // For checks.
        juce::ComboBox& getChannelBox() noexcept                        { return channelBox; }
        InstrumentComboBox& getInstrumentBox() noexcept                 { return instrumentBox; }
        juce::Slider& getReverbKnob() noexcept                          { return reverbKnob; }
        cmn::PanSlider& getPanSlider() noexcept                         { return panSlider; }
        PianoKeyboard& getKeyboard() noexcept                           { return keyboard; }

    private:
        void comboBoxChanged (juce::ComboBox*) override;
        void changeListenerCallback (juce::ChangeBroadcaster*) override;
        void gainChanged (cmn::LevelWatcher::MeterCompBase*, float db) override;
        void panSliderValueChanged (cmn::PanSlider*, float value) override;
        void sliderValueChanged (juce::Slider*) override;

        ChannelGraphPlugin& plugin;
        juce::GroupComponent channelGroup { "channelGroup", "Channel" };
        juce::GroupComponent instrumentGroup { "instrumentGroup", "Instrument" };
        juce::GroupComponent reverbGroup { "reverbGroup", "Reverb" };
        juce::GroupComponent outputGroup { "outputGroup", "Output" };
        PianoKeyboard keyboard;
        cmn::AppComboBox channelBox;
        std::unique_ptr<juce::Component> meter;
        juce::Slider reverbKnob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
        cmn::PanSlider panSlider;
        InstrumentComboBox instrumentBox { 1, false };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelGraphPluginEditor)
    };
}
