#include "playback/hosting/ChannelGraphPlugin.h"
#include "playback/hosting/ChannelGraphPluginEditor.h"
#include "playback/midi/ChannelGraph.h"
#include "playback/synth/InternalMidiSynth.h"
#include "score/model/ScoreTrack.h"
#include "support/GoldenPicture.h"
#include "support/TestHelpers.h"
#include "ui/DarkGrayLookAndFeel.h"
#include "ui/StandardLookAndFeel.h"

#include <gtest/gtest.h>

namespace pvl
{
    namespace
    {
        juce::MemoryBlock stateOf (const juce::XmlElement& e)
        {
            juce::MemoryBlock block;
            juce::AudioProcessor::copyXmlToBinary (e, block);
            return block;
        }

        /** Instruments sound through "Internal Midi Synth" at their program. */
        struct BuiltInInstruments
        {
            BuiltInInstruments()
            {
                ChannelGraph::setInstrumentApplier ([] (const std::shared_ptr<ChannelGraph>& graph, int instrument)
                {
                    auto* synth = new InternalMidiSynth (44100.0);
                    synth->setCurrentProgram (instrument);
                    graph->setInstrumentNode (graph->addNode (synth));
                });
            }
            ~BuiltInInstruments()   { ChannelGraph::setInstrumentApplier ({}); }
        };
    }

    TEST (ChannelGraphPlugin, ChannelFilterKeepsOnlyItsChannel)
    {
        ChannelGraphPlugin plugin;
        plugin.prepareToPlay (44100.0, 256);

        const struct { int filter; int channel; bool heard; } cases[] = { { 0, 1, true }, { 0, 16, true }, { 10, 10, true },
                                                                         { 10, 1, false }, { 1, 2, false }, { 16, 16, true } };
        for (const auto& k : cases)
        {
            plugin.getKeyboardState().reset();
            plugin.setMidiChannel (k.filter);
            juce::AudioBuffer<float> b (2, 256);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (k.channel, 64, (juce::uint8) 100), 3);
            plugin.processBlock (b, midi);
            EXPECT_EQ (plugin.getKeyboardState().isNoteOn (k.channel, 64), k.heard) << k.filter << "/" << k.channel;
        }

        const struct { int set, expect; } clamps[] = { { -3, 0 }, { 42, 16 }, { 7, 7 } };
        for (const auto& c : clamps)
        {
            plugin.setMidiChannel (c.set);
            EXPECT_EQ (plugin.getMidiChannel(), c.expect);
        }
    }

    TEST (ChannelGraphPlugin, SoundsItsTrackInstrument)
    {
        const BuiltInInstruments instruments;
        ChannelGraphPlugin plugin;
        plugin.prepareToPlay (44100.0, 512);
        EXPECT_EQ (plugin.getInstrument(), 1);
        plugin.setInstrument (25);
        ASSERT_NE (plugin.getChannelGraph()->getInstrumentNode(), nullptr);
        plugin.getChannelGraph()->handleUpdateNowIfNeeded();
        test::runMessageLoopFor (20);

        juce::AudioBuffer<float> b (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        float loudest = 0.0f;
        for (int i = 0; i < 8; ++i)
        {
            plugin.processBlock (b, midi);
            midi.clear();
            loudest = juce::jmax (loudest, b.getMagnitude (0, 0, 512));
        }
        EXPECT_GT (loudest, 0.01f);
    }

    TEST (ChannelGraphPlugin, StateReadsClampedValuesAndIgnoresOtherTags)
    {
        ChannelGraphPlugin plugin;
        juce::MemoryBlock saved;
        plugin.getStateInformation (saved);
        auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "Midi_Synth_Plugin_settings");
        EXPECT_EQ (xml->getIntAttribute ("midi_instr"), 1);

        struct Case { const char* attribute; const char* value; int channel, instrument; };
        const Case cases[] = { { "midi_channel", "42", 16, 1 }, { "midi_channel", "-2", 0, 1 }, { "midi_instr", "-5", 0, 0 },
                               { "midi_instr", "300", 0, 128 }, { nullptr, nullptr, 0, 1 } };
        for (const auto& c : cases)
        {
            juce::XmlElement state ("Midi_Synth_Plugin_settings");
            if (c.attribute != nullptr)
                state.setAttribute (c.attribute, c.value);
            const auto block = stateOf (state);
            ChannelGraphPlugin fresh;
            fresh.setMidiChannel (5);
            fresh.setStateInformation (block.getData(), (int) block.getSize());
            EXPECT_EQ (fresh.getMidiChannel(), c.channel) << (c.attribute ? c.attribute : "-");
            EXPECT_EQ (fresh.getInstrument(), c.instrument) << (c.attribute ? c.attribute : "-");
        }

        // Round trip, with a reverb of 0.5 stored as the send 64.
        plugin.ensureTrackAndGraph();
        plugin.setMidiChannel (3);
        plugin.setInstrument (33);
        plugin.setVolumeDb (-6.0f);
        plugin.setPan (-0.25f);
        plugin.setReverb (0.5f);
        EXPECT_EQ (plugin.getTrack()->getReverbSend(), 64);
        plugin.getStateInformation (saved);
        ChannelGraphPlugin restored;
        restored.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (restored.getMidiChannel(), 3);
        EXPECT_EQ (restored.getInstrument(), 33);
        EXPECT_FLOAT_EQ (restored.getVolumeDb(), -6.0f);
        EXPECT_FLOAT_EQ (restored.getPan(), -0.25f);
        EXPECT_EQ (restored.getTrack()->getReverbSend(), 64);

        // Another plug-in's state, or bytes that are no state, change nothing.
        juce::XmlElement other ("SoundFont_Loader_settings");
        other.setAttribute ("midi_channel", 9);
        const auto foreign = stateOf (other);
        const char junk[] = "VC2!\xff\xff\xff\x7f<Midi_Synth_Plugin_settings midi_channel=\"9\"/>";
        for (const auto& [data, size] : { std::pair<const void*, int> { foreign.getData(), (int) foreign.getSize() },
                                          { junk, (int) sizeof (junk) } })
        {
            restored.setStateInformation (data, size);
            EXPECT_EQ (restored.getMidiChannel(), 3);
        }
    }

    TEST (ChannelGraphPlugin, EditorDrivesThePlugin)
    {
        ChannelGraphPlugin plugin;
        plugin.setMidiChannel (4);
        std::unique_ptr<juce::AudioProcessorEditor> owned (plugin.createEditor());
        auto& editor = dynamic_cast<ChannelGraphPluginEditor&> (*owned);
        EXPECT_EQ (editor.getChannelBox().getText(), "4");
        EXPECT_EQ (editor.getInstrumentBox().getSelectedId(), 2);

        editor.getChannelBox().setSelectedItemIndex (0, juce::sendNotificationSync);
        EXPECT_EQ (plugin.getMidiChannel(), 0);
        editor.getInstrumentBox().setSelectedId (1, juce::sendNotificationSync);
        EXPECT_EQ (plugin.getInstrument(), 0);
        editor.getReverbKnob().setValue (50.0, juce::sendNotificationSync);
        EXPECT_EQ (plugin.getTrack()->getReverbSend(), 64);
        EXPECT_GT (editor.getWidth(), 0);
        EXPECT_EQ (editor.getKeyboard().getHeight(), 80);
    }

    class ChannelGraphPluginPictures : public ::testing::TestWithParam<bool> {};

    TEST_P (ChannelGraphPluginPictures, Editor)
    {
        const bool dark = GetParam();
        std::unique_ptr<cmn::BaseLookAndFeel> theme;
        if (dark)
            theme = std::make_unique<cmn::DarkGrayLookAndFeel>();
        else
            theme = std::make_unique<cmn::StandardLookAndFeel>();
        theme->updateMenuColours();
        juce::LookAndFeel::setDefaultLookAndFeel (theme.get());

        {
            ChannelGraphPlugin plugin;
            plugin.ensureTrackAndGraph();
            plugin.setInstrument (30);
            plugin.setReverb (0.4f);
            plugin.setPan (0.5f);
            std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditor());
            EXPECT_TRUE (test::picture::matchesGolden (editor->createComponentSnapshot (editor->getLocalBounds()),
                                                       juce::String ("midi-synth-plugin-") + (dark ? "dark" : "light"),
                                                       { "tests/playback/hosting/golden", "hosting-picture-failures", 12, 0.004 }));
        }

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    INSTANTIATE_TEST_SUITE_P (Themes, ChannelGraphPluginPictures, ::testing::Values (false, true));
}
