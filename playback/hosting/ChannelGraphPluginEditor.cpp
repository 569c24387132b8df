#include "playback/hosting/ChannelGraphPluginEditor.h"

#include "playback/hosting/ChannelGraphPlugin.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        // Nearest integer, halves to the even neighbour.
        int nearest (double x)  { return (int) std::nearbyint (x); }
    }

    ChannelGraphPluginEditor::ChannelGraphPluginEditor (ChannelGraphPlugin& p)
        : BasePluginEditor (p), plugin (p), keyboard (p.getKeyboardState())
    {
        for (auto* group : { &channelGroup, &instrumentGroup, &reverbGroup, &outputGroup })
        {
            group->setTextLabelPosition (juce::Justification::centredLeft);
            addAndMakeVisible (group);
        }

        addAndMakeVisible (keyboard);
        lookAndFeelChanged();

        channelBox.addItem ("Any", 1);
        for (int i = 1; i <= 16; ++i)
            channelBox.addItem (juce::String (i), i + 1);
        channelBox.setSelectedItemIndex (plugin.getMidiChannel(), juce::dontSendNotification);
        channelBox.addListener (this);
        addAndMakeVisible (channelBox);

        meter.reset (plugin.createLevelMeter());
        if (auto* m = dynamic_cast<cmn::LevelWatcher::MeterCompBase*> (meter.get()))
        {
            m->setGain (plugin.getVolumeDb(), false);
            m->addListener (this);
            m->setBackgroundColour (cmn::getAppLookAndFeel().altBackgroundColour);
            addAndMakeVisible (*m);
        }

        reverbKnob.setRange (0.0, 100.0, 1.0);
        reverbKnob.setPopupDisplayEnabled (true, true, this, 2000);
        reverbKnob.setNumDecimalPlacesToDisplay (0);
        reverbKnob.setScrollWheelEnabled (true);
        reverbKnob.setValue (plugin.getReverb() * 100.0, juce::dontSendNotification);
        reverbKnob.addListener (this);
        addAndMakeVisible (reverbKnob);

        panSlider.setPan (juce::jlimit (-100.0f, 100.0f, plugin.getPan() * 100.0f));
        panSlider.setScrollWheelEnabled (true);
        panSlider.addListener (this);
        addAndMakeVisible (panSlider);

        instrumentBox.addListener (this);
        addAndMakeVisible (instrumentBox);

        plugin.addChangeListener (this);
        instrumentBox.setSelectedId (plugin.getInstrument() + 1, juce::dontSendNotification);

        const auto size = layoutComponents();
        setSize (size.x, size.y);
    }

    ChannelGraphPluginEditor::~ChannelGraphPluginEditor()
    {
        plugin.removeChangeListener (this);
        instrumentBox.removeListener (this);
        panSlider.removeListener (this);
        reverbKnob.removeListener (this);
        meter.reset();      // it keeps this editor as its listener to the end
        channelBox.removeListener (this);
    }

    juce::Point<int> ChannelGraphPluginEditor::layoutComponents()
    {
        int line = 18, column = 14;
        if (auto* look = dynamic_cast<cmn::BaseLookAndFeel*> (&getLookAndFeel()))
        {
            line = look->lineHeight > 0 ? look->lineHeight : line;
            column = look->charWidth > 0 ? look->charWidth : column;
        }

        const int G = nearest (0.4 * line), M = nearest (0.52 * column), R = nearest (1.7 * line), K = nearest (1.25 * R);
        const auto u = [column] (double k) { return nearest (k * column); };
        const int H = 3 * R + 2 * G;
        const int y = 2 * G;

        const juce::Rectangle<int> channel (M, y, u (7) + 2 * M, H);
        const juce::Rectangle<int> instrument (channel.getRight() + M, y, u (20) + 2 * M, H);
        const juce::Rectangle<int> reverb (instrument.getRight() + M, y, u (6) + 2 * M, H);
        const juce::Rectangle<int> output (reverb.getRight() + M, y, u (3) + 3 * M + u (12), H);
        channelGroup.setBounds (channel);
        instrumentGroup.setBounds (instrument);
        reverbGroup.setBounds (reverb);
        outputGroup.setBounds (output);

        channelBox.setBounds (channel.getX() + M, y + (H - R) / 2, u (7), R);
        instrumentBox.setBounds (instrument.getX() + M, y + (H - R) / 2, u (20), R);

        const auto centred = [K, H] (juce::Rectangle<int> group)
        {
            const int dx = (group.getWidth() - K) / 2, dy = (H - K) / 2;
            return juce::Rectangle<int> (group.getX() + dx, group.getY() + dy, group.getWidth() - 2 * dx, H - 2 * dy);
        };
        reverbKnob.setBounds (centred (reverb));

        if (meter != nullptr)
            meter->setBounds (output.getX() + R / 2, y + (H - R) / 2, juce::jmax (0, u (12) - 2 * (R / 2)), H - 2 * ((H - R) / 2));

        const juce::Rectangle<int> rest (output.getX() + u (12), y, output.getWidth() - u (12), H);
        panSlider.setBounds (centred (rest).translated (-u (1), 0));

        keyboard.setBounds (M, 3 * G + H, output.getRight(), 80);
        return { output.getRight() + 2 * M, 4 * G + H + 80 };
    }

    void ChannelGraphPluginEditor::lookAndFeelChanged()
    {
        // The keyboard's scroll buttons take the theme's colours.
        const auto& look = cmn::getAppLookAndFeel();
        keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, look.altBackgroundColour);
        keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, look.textColour);

        if (auto* m = dynamic_cast<cmn::LevelWatcher::MeterCompBase*> (meter.get()))
            m->setBackgroundColour (cmn::getAppLookAndFeel().altBackgroundColour);

        const auto size = layoutComponents();
        setSize (size.x, size.y);
    }

    void ChannelGraphPluginEditor::comboBoxChanged (juce::ComboBox* box)
    {
        if (box == &channelBox)
            plugin.setMidiChannel (juce::jlimit (0, 16, channelBox.getSelectedItemIndex()));
        else if (box == &instrumentBox)
            plugin.setInstrument (juce::jlimit (0, 128, instrumentBox.getSelectedId() - 1));
    }

    void ChannelGraphPluginEditor::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        instrumentBox.setSelectedId (plugin.getInstrument() + 1, juce::dontSendNotification);
    }

    void ChannelGraphPluginEditor::gainChanged (cmn::LevelWatcher::MeterCompBase*, float db)
    {
        plugin.setVolumeDb (db);
    }

    void ChannelGraphPluginEditor::panSliderValueChanged (cmn::PanSlider*, float value)
    {
        plugin.setPan (value / 100.0f);
    }

    void ChannelGraphPluginEditor::sliderValueChanged (juce::Slider*)
    {
        plugin.setReverb ((float) (reverbKnob.getValue() / 100.0));
    }
}
