#include "InstrumentTestRig.h"

#include "app/Version.h"
#include "playback/midi/InstrumentSynthLoader.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        /** Loader failures are collected instead of shown. */
        struct LoaderFailures
        {
            LoaderFailures()
            {
                InstrumentSynthLoader::setFailureHandler ([this] (const juce::String& title, const juce::String& text)
                {
                    messages.add (title + ": " + text);
                });
            }

            ~LoaderFailures()   { InstrumentSynthLoader::setFailureHandler ({}); }

            juce::StringArray messages;
        };

        /** The steady output of the graph for a held note, after the gain ramps settled. */
        float steadyOutput (ChannelGraph& graph, int note)
        {
            graph.handleAsyncUpdate();     // the render steps, as the message thread would rebuild them
            juce::AudioBuffer<float> buffer (2, 64);
            float last = 0.0f;

            for (int block = 0; block < 8; ++block)
            {
                juce::MidiBuffer midi;

                if (block == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

                buffer.clear();
                graph.processBlock (buffer, midi);
                last = buffer.getSample (0, 63);
            }

            return last;
        }

        juce::String stored (TestConfig& config, const char* key)
        {
            return config.properties.getValue (key);
        }
    }

    //==============================================================================
    TEST (InstrumentManager, FirstStartHasOneDefaultMapAndWritesNothing)
    {
        InstrumentRig rig;
        auto& m = *rig.manager;

        EXPECT_EQ (m.getNumMaps(), 1);
        EXPECT_EQ (m.getActiveMapIndex(), 0);
        EXPECT_EQ (m.getActiveMapName(), "Default");
        EXPECT_EQ (m.getDefaultSynth()->getName(), "Internal Midi Synth");
        EXPECT_TRUE (m.getDefaultSynth()->isDefault());

        for (int i = 0; i <= 128; ++i)
            EXPECT_EQ (m.getActiveMap()->getSynth (i), m.getDefaultSynth()) << i;

        EXPECT_EQ (m.getActiveMap()->getSynth (129), nullptr);
        EXPECT_EQ (rig.instruments->saves, 0);
        EXPECT_FALSE (rig.instruments->file.exists());
    }

    TEST (InstrumentManager, RhythmNumbersInstallTheirSynthsAndMapNumbersTheDefault)
    {
        InstrumentRig rig;
        auto& m = *rig.manager;
        m.installAsInstrumentApplier();

        // Even a map that sends every instrument elsewhere leaves the rhythm numbers alone.
        auto custom = m.addCustomSynth (makeSynth (m, "Loud", InstrumentRig::soundFontLoader(), 3.0f, 5));
        m.getActiveMap()->setSynth (0, custom);

        const std::vector<std::pair<int, const char*>> rhythm {
            { 1000, "CountDownSynth" }, { 1024, "MetronomeSynth1" }, { 1025, "MetronomeSynth2" }, { 1026, "MetronomeSynth3" },
            { 1027, "MetronomeSynth4" }, { 1028, "MetronomeSynth5" }, { 1029, "MetronomeSynth6" },
        };

        for (const auto& [number, name] : rhythm)
        {
            auto graph = InstrumentRig::makeGraph();
            graph->setSynthGain (7.0f);
            graph->setSynthTranspose (3);
            graph->setInstrument (number);

            auto* synth = InstrumentRig::synthOf (*graph);
            ASSERT_NE (synth, nullptr) << number;
            EXPECT_EQ (synth->getName(), name);
            EXPECT_EQ (graph->getSynthGain(), 1.0f);
            EXPECT_EQ (graph->getSynthTranspose(), 0);
            EXPECT_EQ (synth->stateLoads, 0);
            EXPECT_EQ (m.getLoader(), nullptr);
        }

        for (int program : { 1, 26, 128 })
        {
            auto graph = InstrumentRig::makeGraph();
            graph->setInstrument (program);
            auto* synth = InstrumentRig::synthOf (*graph);
            ASSERT_NE (synth, nullptr);
            EXPECT_EQ (synth->getName(), "Internal Midi Synth");
            EXPECT_EQ (synth->program, program);
            EXPECT_EQ (synth->buildCounterAtCreation, 1) << "no graph renders while the node is made";
        }

        EXPECT_EQ (graphBuildCounter.load(), 0);

        // Numbers no channel graph passes install nothing and add nothing to the map.
        auto graph = InstrumentRig::makeGraph();
        graph->setInstrument (500);
        EXPECT_EQ (graph->getInstrumentNode(), nullptr);
        EXPECT_EQ (m.getActiveMap()->getEntries().size(), 129u);

        m.removeAsInstrumentApplier();
    }

    TEST (InstrumentManager, CustomSynthSurvivesARestartAndSoundsThroughTheLoader)
    {
        LoaderFailures failures;
        InstrumentRig rig;
        {
            auto& m = *rig.manager;
            auto custom = makeSynth (m, "Bright SF", InstrumentRig::soundFontLoader(), 0.5f, 12);
            custom->getState()->getData().append ("font=TimGM6mb.sf2", 17);
            ASSERT_NE (m.addCustomSynth (custom), nullptr);
            m.setInstrumentSynth (26, custom);
            EXPECT_GE (rig.instruments->saves, 1);
        }

        rig.start();
        auto& m = *rig.manager;
        m.installAsInstrumentApplier();
        ASSERT_EQ (m.getCustomSynths().size(), 1u);
        auto custom = m.getCustomSynths().front();
        EXPECT_EQ (m.getActiveMap()->getSynth (26), custom);
        EXPECT_EQ (custom->getState()->getGain(), 0.5f);
        EXPECT_EQ (custom->getState()->getTranspose(), 12);

        auto reference = InstrumentRig::makeGraph();
        reference->setInstrument (25);
        const auto defaultLevel = steadyOutput (*reference, 60);
        ASSERT_NEAR (defaultLevel / (60.0f / 128.0f), 1.0f, 0.2f);

        auto graph = InstrumentRig::makeGraph();
        graph->setInstrument (26);
        EXPECT_EQ (graph->getInstrumentNode(), nullptr) << "the loader installs it a moment later";
        ASSERT_NE (m.getLoader(), nullptr);
        EXPECT_EQ (m.getLoader()->getShownText(), "Loading synth \"Bright SF\" for instrument \"" + InstrumentManager::getInstrumentName (26) + "\"...");

        m.getLoader()->processNextJob();
        EXPECT_EQ (m.getLoader(), nullptr) << "deleted once its queue ran empty";
        EXPECT_TRUE (failures.messages.isEmpty());

        auto* synth = InstrumentRig::synthOf (*graph);
        ASSERT_NE (synth, nullptr);
        EXPECT_EQ (synth->getName(), "SoundFont Loader");
        EXPECT_EQ (synth->state, custom->getState()->getData());
        EXPECT_EQ (synth->buildCounterAtCreation, 1);
        EXPECT_EQ (graph->getSynthGain(), 0.5f);
        EXPECT_EQ (graph->getSynthTranspose(), 12);

        // The key sounds 12 semitones up, at half the amplitude.
        const auto level = steadyOutput (*graph, 60);
        EXPECT_EQ (synth->lastNote, 72);
        EXPECT_NEAR (level / (72.0f / 128.0f), 0.5f * defaultLevel / (60.0f / 128.0f), 1.0e-5f);

        // Back on the default it sounds as the default, not an octave up.
        m.setInstrumentSynth (26, m.getDefaultSynth());
        graph->reapplyInstrument (26);
        EXPECT_EQ (graph->getSynthGain(), 1.0f);
        EXPECT_EQ (graph->getSynthTranspose(), 0);
        EXPECT_NEAR (steadyOutput (*graph, 60), defaultLevel, 1.0e-5f);

        m.removeAsInstrumentApplier();
    }

    TEST (InstrumentManager, LoaderReportsAFailedSynthAndGoesOn)
    {
        LoaderFailures failures;
        InstrumentRig rig;
        auto& m = *rig.manager;
        auto missing = m.addCustomSynth (makeSynth (m, "Ghost", InstrumentRig::hosted ("Ghost", "Nobody", 5)));
        auto good = m.addCustomSynth (makeSynth (m, "Good", InstrumentRig::soundFontLoader()));
        m.setInstrumentSynth (0, missing);
        m.setInstrumentSynth (3, good);
        PluginGraph::setWarningHandler ([] (const juce::String&, const juce::String&) {});

        auto g1 = InstrumentRig::makeGraph(), g2 = InstrumentRig::makeGraph();
        m.applyInstrument (g1, 0);
        m.applyInstrument (g2, 3);
        ASSERT_NE (m.getLoader(), nullptr);
        EXPECT_EQ (m.getLoader()->getNumJobs(), 2);

        m.getLoader()->processNextJob();
        ASSERT_EQ (failures.messages.size(), 1);
        EXPECT_EQ (failures.messages[0], "Plug-in loader: Unable to load synth \"Ghost\" for instrument \"" + InstrumentManager::getInstrumentName (0) + "\"...");
        EXPECT_EQ (g1->getInstrumentNode(), nullptr);
        ASSERT_NE (m.getLoader(), nullptr);

        m.getLoader()->processNextJob();
        EXPECT_NE (InstrumentRig::synthOf (*g2), nullptr);
        EXPECT_EQ (m.getLoader(), nullptr);
        PluginGraph::setWarningHandler (nullptr);
    }

    //==============================================================================
    TEST (InstrumentManager, StoredValuesRewriteByteIdentically)
    {
        InstrumentRig rig;
        {
            auto& m = *rig.manager;
            auto a = m.addCustomSynth (makeSynth (m, "Soft", InstrumentRig::soundFontLoader(), 0.3f, -7));
            a->getState()->getData().append ("\0\1\2\3", 4);
            auto b = m.addCustomSynth (makeSynth (m, "Hard", InstrumentRig::soundFontLoader(), 2.0f));
            m.getActiveMap()->setSynth (5, a);
            m.duplicateActiveMap ("Second");
            m.setInstrumentSynth (128, b);
        }

        const auto maps = stored (*rig.instruments, InstrumentManager::instrumentMapsKey);
        const auto synths = stored (*rig.instruments, InstrumentManager::customSynthsKey);
        EXPECT_TRUE (maps.startsWith ("<Maps active=\"1\"><Map name=\"Default\"><synth instr=\"5\" name=\"Soft\" uid=\"")) << maps;
        EXPECT_TRUE (synths.startsWith ("<synths><synth uid=\"")) << synths;
        EXPECT_LT (synths.indexOf ("name=\"Hard\""), synths.indexOf ("name=\"Soft\"")) << "newest first";

        rig.start();
        ASSERT_EQ (rig.manager->getCustomSynths().size(), 2u);
        EXPECT_EQ (rig.manager->getCustomSynths()[0]->getName(), "Hard");
        EXPECT_EQ (rig.manager->getActiveMapIndex(), 1);
        rig.manager->saveToSettings();

        EXPECT_EQ (stored (*rig.instruments, InstrumentManager::instrumentMapsKey), maps);
        EXPECT_EQ (stored (*rig.instruments, InstrumentManager::customSynthsKey), synths);
    }

    TEST (InstrumentManager, StoredValuesThatDoNotFitAreDropped)
    {
        InstrumentRig rig;
        rig.externalTypes.add (InstrumentRig::hosted ("Strings", "Nobody", 9));
        const auto loader = InstrumentRig::soundFontLoader().createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

        auto& props = rig.instruments->properties;
        props.setValue (InstrumentManager::customSynthsKey,
                        "<whatever>"
                        "<synth ver='1' name='BB'><plugins>" + loader + "</plugins></synth>"
                        "<synth ver='1' name='Aa'><plugins>" + loader + "</plugins></synth>"       // same identity as "BB"
                        "<synth ver='1' name='BB'><plugins>" + loader + "</plugins></synth>"       // same name
                        "<synth ver='1' name='Strings'><plugins>" + loader + "</plugins></synth>"  // a plug-in's name
                        "<synth ver='0' name='Old'><plugins>" + loader + "</plugins></synth>"
                        "<synth ver='1' name='Fine'><plugins>" + loader + "</plugins></synth>"
                        "</whatever>");
        props.setValue (InstrumentManager::instrumentMapsKey, "<Maps active='7'><Map name='One'/><Map name='Two'/></Maps>");
        ASSERT_TRUE (props.saveIfNeeded());
        rig.start();

        auto& m = *rig.manager;
        ASSERT_EQ (m.getCustomSynths().size(), 2u);
        EXPECT_EQ (m.getCustomSynths()[0]->getName(), "BB");
        EXPECT_EQ (m.getCustomSynths()[1]->getName(), "Fine");
        EXPECT_EQ (juce::String ("Aa").hashCode(), juce::String ("BB").hashCode());
        EXPECT_EQ (m.getActiveMapIndex(), 0) << "an active index past the list";
        EXPECT_EQ (m.getNumMaps(), 2);

        // The same refusal when the user saves one.
        EXPECT_EQ (m.addCustomSynth (makeSynth (m, "Aa", InstrumentRig::soundFontLoader())), nullptr);
        EXPECT_EQ (m.addCustomSynth (makeSynth (m, "Strings", InstrumentRig::soundFontLoader())), nullptr);
        auto unnamed = makeSynth (m, "", InstrumentRig::soundFontLoader());
        unnamed->setName ({});
        EXPECT_EQ (m.addCustomSynth (unnamed), nullptr);
        EXPECT_NE (m.addCustomSynth (makeSynth (m, "Aa", InstrumentRig::hosted ("Other", "Nobody", 3))), nullptr)
            << "another plug-in gives another identity";
        EXPECT_TRUE (m.isSynthNameUsed ("Fine"));
        EXPECT_TRUE (m.isSynthNameUsed ("Internal Midi Synth"));
        EXPECT_FALSE (m.isSynthNameUsed ("fine"));
    }

    //==============================================================================
    TEST (InstrumentManager, MapsAreNamedUniquelyAndRemovedSafely)
    {
        InstrumentRig rig;
        auto& m = *rig.manager;
        int broadcasts = 0;

        struct Counter : juce::ChangeListener
        {
            explicit Counter (int& n) : count (n) {}
            void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
            int& count;
        } counter (broadcasts);

        m.addChangeListener (&counter);

        EXPECT_TRUE (m.renameActiveMap ("Default"));
        EXPECT_EQ (m.getActiveMapName(), "Default1");
        m.duplicateActiveMap ("X");
        m.duplicateActiveMap ("X");
        m.duplicateActiveMap ("X");
        juce::StringArray names;
        EXPECT_EQ (m.getMapNames (names), 3);
        EXPECT_EQ (names, juce::StringArray ({ "Default1", "X", "X1", "X2" }));

        EXPECT_TRUE (m.removeActiveMap());
        EXPECT_EQ (m.getActiveMapIndex(), 2) << "the new last map";
        m.setActiveMap (0);
        EXPECT_TRUE (m.removeActiveMap());
        EXPECT_EQ (m.getActiveMapName(), "X");
        EXPECT_TRUE (m.removeActiveMap());
        EXPECT_FALSE (m.removeActiveMap()) << "the last map stays";
        EXPECT_EQ (m.getNumMaps(), 1);

        auto custom = m.addCustomSynth (makeSynth (m, "Mine", InstrumentRig::soundFontLoader()));
        m.setInstrumentSynth (9, custom);
        m.duplicateActiveMap ("Y");
        m.setInstrumentSynth (10, custom);
        m.removeCustomSynth (custom);
        EXPECT_TRUE (m.getCustomSynths().empty());

        for (int i = 0; i < m.getNumMaps(); ++i)
            for (const auto& [number, synth] : m.getMap (i)->getEntries())
                EXPECT_EQ (synth, m.getDefaultSynth()) << i << " " << number;

        m.getActiveMap()->setSynth (4, m.getDefaultSynth());
        EXPECT_TRUE (m.resetActiveMap());
        EXPECT_EQ (m.getActiveMap()->getEntries().size(), 129u);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_GE (broadcasts, 1);
        m.removeChangeListener (&counter);

        auto state = juce::parseXML ("<tree open='1'/>");
        m.saveOpennessState (state.get());
        ASSERT_NE (m.loadOpennessState(), nullptr);
        EXPECT_TRUE (m.loadOpennessState()->isEquivalentTo (state.get(), false));
        EXPECT_GE (rig.mainFile->saves, 1);
    }

    TEST (InstrumentManager, MenusFollowTheMenuOrder)
    {
        InstrumentRig rig;
        const auto ownMaker = cmn::Version().companyName;
        rig.externalTypes.add (InstrumentRig::hosted ("Zither", "Zed", 1));
        rig.externalTypes.add (InstrumentRig::hosted ("Ours", ownMaker, 2));
        rig.externalTypes.add (InstrumentRig::hosted ("Alto", "Acme", 3));
        auto effect = InstrumentRig::hosted ("Delay", "Acme", 4);
        effect.isInstrument = false;
        rig.externalTypes.add (effect);

        auto& m = *rig.manager;
        rig.pluginList.sendSynchronousChangeMessage();
        m.changeListenerCallback (&rig.pluginList);
        ASSERT_EQ (m.getPluginSynths().size(), 3u);
        EXPECT_TRUE (m.getPluginSynths()[0]->isPluginSynth());

        auto custom = m.addCustomSynth (makeSynth (m, "Mine", InstrumentRig::soundFontLoader()));
        std::vector<juce::String> order;

        for (int i = 0; m.getSynth (i) != nullptr; ++i)
            order.push_back (m.getSynth (i)->getName());

        EXPECT_EQ (order, (std::vector<juce::String> { "Internal Midi Synth", "Ours", "Mine", "Zither", "Alto" }));

        juce::PopupMenu menu;
        m.fillSynthMenu (menu, 3);
        std::vector<juce::String> items;

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();

            if (item.itemID != 0)
                items.push_back (juce::String (item.itemID) + (item.isTicked ? "*" : "") + item.text);
            else if (item.subMenu != nullptr)
                items.push_back ("[" + item.text + "]");
        }

        EXPECT_EQ (items, (std::vector<juce::String> { "1Internal Midi Synth", "2Ours", "3*Mine", "[Acme]", "5Alto", "[Zed]", "4Zither" }));

        // Choosing assigns; an instrument on an equal configuration finds it in the list.
        bool available = false, notDefault = true;
        EXPECT_FALSE (m.selectSynth (7, 99, available, notDefault));
        EXPECT_FALSE (notDefault);
        EXPECT_TRUE (m.selectSynth (7, 2, available, notDefault));
        EXPECT_TRUE (notDefault);
        EXPECT_EQ (m.getActiveMap()->getSynth (7), custom);

        juce::StringArray names;
        EXPECT_EQ (m.getSynthNames (7, names, available, notDefault), 2);
        EXPECT_EQ (names.size(), 5);
        EXPECT_EQ (m.getSynthNames (8, names, available, notDefault), 0);
        EXPECT_FALSE (notDefault);

        juce::String instrumentName, synthName;
        m.getInstrumentSynthNames (7, instrumentName, synthName);
        EXPECT_EQ (synthName, "Mine");
        EXPECT_EQ (instrumentName, InstrumentManager::getInstrumentName (7));
        m.getInstrumentSynthNames (8, instrumentName, synthName);
        EXPECT_EQ (synthName, "");

        // A rescan makes new objects; the map keeps its own and still finds the equal entry.
        m.setInstrumentSynth (6, m.getSynth (3));
        const auto before = m.getSynth (3);
        m.updatePluginSynths();
        EXPECT_NE (m.getSynth (3), before);
        EXPECT_EQ (m.getSynthNames (6, names, available, notDefault), 3);
    }
}
