#include "GraphTestProcessors.h"

#include "playback/graph/AudioInputPlugin.h"
#include "playback/graph/AudioOutputPlugin.h"
#include "playback/graph/BoolPluginParameter.h"
#include "playback/graph/EnumPluginParameter.h"
#include "playback/graph/FilePluginParameter.h"
#include "playback/graph/GraphIOPluginFormat.h"
#include "playback/graph/InternalPluginFormat.h"
#include "playback/graph/MidiInputPlugin.h"
#include "playback/graph/PluginSettings.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        std::unique_ptr<juce::XmlElement> stateOf (juce::AudioProcessor& p)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        }

        void loadText (juce::AudioProcessor& p, const juce::String& xml)
        {
            juce::MemoryBlock block;
            juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
            p.setStateInformation (block.getData(), (int) block.getSize());
        }

        struct Listener : juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
            int count = 0;
        };
    }

    TEST (InternalPlugin, StateElementAndBypass)
    {
        TestMidiOutput bare;
        const auto bareState = stateOf (bare);
        EXPECT_EQ (bareState->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()),
                   "<plugin_params bypass_processing=\"0\"/>");

        TestInternalPlugin plugin;
        plugin.setBypassed (true);
        plugin.setBypassed (true);
        EXPECT_EQ (plugin.bypassChanges, 1);

        struct Case { const char* attribute; bool expected; };
        const Case cases[] = { { "bypass_processing=\"true\"", true }, { "bypass_processing=\"yes\"", true },
                               { "bypass_processing=\"false\"", false }, { "bypass_processing=\"no\"", false },
                               { "bypass_processing=\"0\"", false }, { "bypass_processing=\"\"", false } };

        for (const auto& c : cases)
        {
            plugin.setBypassed (! c.expected);
            const auto changes = plugin.bypassChanges;
            loadText (plugin, juce::String ("<plugin_params ") + c.attribute + "/>");
            EXPECT_EQ (plugin.isBypassed(), c.expected) << c.attribute;
            EXPECT_EQ (plugin.bypassChanges, changes) << "loading does not notify";
        }

        plugin.setBypassed (true);
        loadText (plugin, "<plugin_params/>");
        EXPECT_TRUE (plugin.isBypassed()) << "a missing attribute keeps the flag";

        const auto loads = plugin.extraLoads;
        plugin.getParameters()[0]->setValue (0.5f);
        loadText (plugin, "<other param_gain=\"0.9\" bypass_processing=\"0\"/>");
        EXPECT_FLOAT_EQ (plugin.getParameters()[0]->getValue(), 0.5f);
        EXPECT_TRUE (plugin.isBypassed());
        EXPECT_EQ (plugin.extraLoads, loads);
    }

    TEST (InternalPlugin, IONodesExchangeOnlyTheGraphsChannelsAndDescribeThemselves)
    {
        TestGraph graph;
        graph.setPlayConfigDetails (1, 1, 44100.0, 16);
        graph.prepareToPlay (44100.0, 16);

        // The input node copies only the channels the graph has.
        juce::AudioBuffer<float> in (1, 16), out (1, 16);
        in.clear();
        in.setSample (0, 2, 0.5f);
        juce::MidiBuffer midi;
        graph.connectInputToOutput (nullptr);
        graph.buildRenderSequence();
        graph.processBlock (in, midi);
        EXPECT_FLOAT_EQ (in.getSample (0, 2), 0.5f);

        juce::PluginDescription d;
        dynamic_cast<juce::AudioPluginInstance*> (graph.getAudioOutputNode()->getProcessor())->fillInPluginDescription (d);
        EXPECT_EQ (d.numInputChannels, 1) << "an output node reports its graph's inputs";
        EXPECT_EQ (d.pluginFormatName, "IO");
        EXPECT_EQ (d.fileOrIdentifier, "D60962EC-9456-402D");
        EXPECT_EQ (d.manufacturerName, "Pelmor");
        EXPECT_EQ (d.uniqueId, juce::String (AudioOutputPlugin::identifier).hashCode());

        TestMidiOutput midiOut;
        EXPECT_EQ (midiOut.getName(), "Midi Output");
        EXPECT_TRUE (midiOut.acceptsMidi());
        EXPECT_FALSE (midiOut.producesMidi());

        AudioInputPlugin input;
        juce::AudioProcessor::BusesLayout monoToStereo;
        monoToStereo.inputBuses.add (juce::AudioChannelSet::mono());
        monoToStereo.outputBuses.add (juce::AudioChannelSet::stereo());
        EXPECT_FALSE (input.checkBusesLayoutSupported (monoToStereo));
        monoToStereo.inputBuses.set (0, juce::AudioChannelSet::stereo());
        EXPECT_TRUE (input.checkBusesLayoutSupported (monoToStereo));
    }

    TEST (InternalPlugin, MidiInputPassesEveryChannelAndAddsKeyboardNotesOnItsChannel)
    {
        TestGraph graph;
        graph.prepareToPlay (44100.0, 32);
        auto* node = dynamic_cast<MidiInputPlugin*> (graph.getMidiInputNode()->getProcessor());
        ASSERT_NE (node, nullptr);
        auto* sink = new TestMidiOutput();
        const auto sinkId = graph.addNode (sink)->getNodeId();
        graph.addConnection (graph.getMidiInputNode()->getNodeId(), PluginGraphConnection::midiChannelIndex,
                             sinkId, PluginGraphConnection::midiChannelIndex);
        graph.buildRenderSequence();

        node->setMidiChannel (3);
        node->keyboardState.noteOn (3, 61, 1.0f);

        juce::AudioBuffer<float> audio (2, 32);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (7, 40, 1.0f), 4);
        graph.processBlock (audio, midi);

        juce::StringArray seen;
        for (const auto m : midi)
            seen.add (juce::String (m.getMessage().getChannel()) + ":" + juce::String (m.getMessage().getNoteNumber()));

        EXPECT_TRUE (seen.contains ("7:40"));
        EXPECT_TRUE (seen.contains ("3:61"));
    }

    TEST (PluginParameters, ValuesTextsAndNotifications)
    {
        PluginParameter knob ("g", "Gain", " dB", 0.25f, 0.0f, 1.0f);
        Listener listener;
        knob.addChangeListener (&listener);
        knob.setValue (0.25f);
        knob.dispatchPendingMessages();
        EXPECT_EQ (listener.count, 0) << "the same value sends nothing";

        knob.setValue (0.3f);
        knob.setValue (0.4f);
        knob.setValue (0.5f);
        knob.dispatchPendingMessages();
        EXPECT_EQ (listener.count, 1) << "three changes before delivery give one message";
        knob.removeChangeListener (&listener);

        EXPECT_EQ (knob.getText (0.125f, 10), "0.13");
        EXPECT_EQ (knob.getText (-0.125f, 10), "-0.13");
        EXPECT_FLOAT_EQ (knob.getValueForText ("12.5 dB"), 12.5f);
        EXPECT_FLOAT_EQ (knob.getValueForText ("loud"), 0.0f);

        BoolPluginParameter onOff ("on", "On");
        EXPECT_TRUE (onOff.isOn());
        EXPECT_EQ (onOff.getText (0.5f, 5), "On");
        EXPECT_EQ (onOff.getText (0.0f, 5), "Off");
        EXPECT_FLOAT_EQ (onOff.getValueForText ("YES"), 1.0f);
        EXPECT_FLOAT_EQ (onOff.getValueForText ("off"), 0.0f);
    }

    TEST (PluginParameters, SavedForms)
    {
        PluginParameter knob ("g", "Gain", {}, 1.0f, 0.0f, 2.0f);
        juce::XmlElement e ("plugin_params");
        knob.saveState (e);
        EXPECT_EQ (e.getStringAttribute ("param_g"), "1.0");
        knob.setValue (1.5f);
        knob.loadState (juce::XmlElement ("plugin_params"));
        EXPECT_FLOAT_EQ (knob.getValue(), 1.5f) << "a missing attribute keeps the value";

        EnumPluginParameter choice ("m", "Mode", { "A", "B", "C" });
        struct Case { int stored; float expected; };
        for (const auto& c : { Case { 7, 2.0f }, Case { -4, 0.0f }, Case { 1, 1.0f } })
        {
            juce::XmlElement s ("plugin_params");
            s.setAttribute ("param_m", c.stored);
            choice.loadState (s);
            EXPECT_FLOAT_EQ (choice.getValue(), c.expected) << c.stored;
        }

        const auto folder = makeTempFolder ("ir");
        const auto file = folder.getChildFile ("hall.wav");
        file.replaceWithText ("x");

        FilePluginParameter files ("ir", "Impulse", { "a", "b", "c", "d" }, "test.recent.saved", "*.wav");
        files.setValue (2.0f);
        juce::XmlElement fixed ("plugin_params");
        files.saveState (fixed);
        EXPECT_EQ (fixed.getStringAttribute ("ir_idx"), "2");
        EXPECT_FALSE (fixed.hasAttribute ("ir_file"));

        files.setFile (file.getFullPathName());
        juce::XmlElement chosen ("plugin_params");
        files.saveState (chosen);
        EXPECT_EQ (chosen.getStringAttribute ("ir_idx"), "100");
        EXPECT_EQ (chosen.getStringAttribute ("ir_file"), file.getFullPathName());

        juce::XmlElement missing ("plugin_params");
        missing.setAttribute ("ir_idx", 100);
        missing.setAttribute ("ir_file", folder.getChildFile ("gone.wav").getFullPathName());
        files.loadState (missing);
        EXPECT_FLOAT_EQ (files.getValue(), 0.0f) << "a missing file falls back to the first choice";

        juce::XmlElement nothing ("plugin_params");
        nothing.setAttribute ("ir_idx", 50);
        files.setFile ("/keep/this.wav");
        files.loadState (nothing);
        EXPECT_FLOAT_EQ (files.getValue(), 50.0f);
        EXPECT_EQ (files.getFilePath(), "/keep/this.wav");
    }

    TEST (PluginParameters, RecentFilesAreSharedByKeyAndReadAgainAfterTheLastParameterGoes)
    {
        const auto folder = makeTempFolder ("recent");
        juce::StringArray paths;

        for (int i = 0; i < 11; ++i)
        {
            const auto f = folder.getChildFile ("f" + juce::String (i) + ".wav");
            f.replaceWithText ("x");
            paths.add (f.getFullPathName());
        }

        {
            FilePluginParameter a ("x", "X", { "none" }, "test.recent.shared", {});
            FilePluginParameter b ("y", "Y", { "none" }, "test.recent.shared", {});

            for (const auto& p : paths)
                a.addRecentFile (p);

            EXPECT_EQ (b.getRecentFiles().size(), 10);
            EXPECT_EQ (b.getRecentFiles()[0], paths[10]);
            EXPECT_FALSE (b.getRecentFiles().contains (paths[0])) << "the oldest is dropped";

            b.addRecentFile (paths[5]);
            EXPECT_EQ (a.getRecentFiles()[0], paths[5]);
            EXPECT_EQ (a.getRecentFiles().size(), 10);
        }

        PluginSettings::getMain().setValue ("test.recent.shared", paths[3]);
        FilePluginParameter c ("z", "Z", { "none" }, "test.recent.shared", {});
        EXPECT_EQ (c.getRecentFiles(), juce::StringArray (paths[3]));
    }

    TEST (PluginFormats, CatalogueRowsGoDescriptionInstanceDescription)
    {
        // Every registered row: its description creates an instance that describes itself alike.
        InternalPluginFormat format;
        juce::AudioPluginFormatManager formats;
        formats.addFormat (new GraphIOPluginFormat());
        formats.addFormat (new InternalPluginFormat());

        for (int row = 0; row < InternalPluginFormat::catalogueSize; ++row)
        {
            const auto* d = format.getDescriptionForRow (row);

            if (d == nullptr)
                continue;

            juce::String error;
            auto instance = formats.createPluginInstance (*d, 44100.0, 512, error);
            ASSERT_NE (instance, nullptr) << InternalPluginFormat::catalogue[row].name << ": " << error;

            juce::PluginDescription again;
            instance->fillInPluginDescription (again);
            EXPECT_EQ (again.uniqueId, juce::String (InternalPluginFormat::catalogue[row].identifier).hashCode());
            EXPECT_EQ (again.name, d->name);
        }

        GraphIOPluginFormat io;
        juce::Array<juce::PluginDescription> ioTypes;
        io.getAllTypes (ioTypes);
        ASSERT_EQ (ioTypes.size(), 3);

        for (const auto& d : ioTypes)
        {
            juce::String error;
            auto instance = formats.createPluginInstance (d, 44100.0, 512, error);
            ASSERT_NE (instance, nullptr) << d.name;
            juce::PluginDescription again;
            instance->fillInPluginDescription (again);
            EXPECT_TRUE (again.isDuplicateOf (d)) << d.name;
            EXPECT_EQ (again.name, d.name);
        }
    }

    TEST (PluginFormats, UnknownIdsAndTheDeprecatedUidRule)
    {
        juce::AudioPluginFormatManager formats;
        formats.addFormat (new GraphIOPluginFormat());
        formats.addFormat (new InternalPluginFormat());
        GraphIOPluginFormat io;

        struct Case { const char* what; juce::PluginDescription d; bool creates; };
        std::vector<Case> cases;

        auto internal = io.getAudioInputDescription();
        internal.pluginFormatName = "Internal";
        internal.fileOrIdentifier = InternalPluginBase::internalFileIdentifier;
        internal.uniqueId = 12345;
        cases.push_back ({ "unknown internal id", internal, false });

        auto viaDeprecated = io.getAudioInputDescription();
        viaDeprecated.deprecatedUid = viaDeprecated.uniqueId;
        viaDeprecated.uniqueId = 777;
        cases.push_back ({ "I/O id only in deprecatedUid", viaDeprecated, true });

        auto internalDeprecated = internal;
        internalDeprecated.deprecatedUid = juce::String (InternalPluginFormat::catalogue[14].identifier).hashCode();
        cases.push_back ({ "internal id only in deprecatedUid", internalDeprecated, false });

        auto mixed = io.getAudioInputDescription();
        mixed.fileOrIdentifier = InternalPluginBase::internalFileIdentifier;
        cases.push_back ({ "internal file id under the IO format name", mixed, false });

        for (const auto& c : cases)
        {
            juce::String error;
            auto instance = formats.createPluginInstance (c.d, 44100.0, 512, error);
            EXPECT_EQ (instance != nullptr, c.creates) << c.what;

            if (! c.creates && c.d.pluginFormatName == "Internal" && c.d.fileOrIdentifier == InternalPluginBase::internalFileIdentifier)
            {
                EXPECT_EQ (error, "Invalid internal plugin name") << c.what;
            }
        }

        InternalPluginFormat format;
        EXPECT_EQ (format.getDescriptionForKind (9), nullptr);
        EXPECT_EQ (format.getDescriptionForKind (-1), nullptr);
    }
}
