#pragma once

#include "app/ConfigManager.h"
#include "playback/graph/GraphBuildCounter.h"
#include "playback/graph/InternalPluginBase.h"
#include "playback/graph/InternalPluginFormat.h"
#include "playback/graph/PluginGraph.h"
#include "playback/midi/ChannelGraph.h"
#include "playback/midi/InstrumentManager.h"
#include "playback/midi/InstrumentSynth.h"
#include "support/TestHelpers.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace pvl::test
{
    /** A synthesizer standing in for the real ones: it sounds the last note it was given as a
        constant note / 128 on both channels, remembers its program and keeps its state bytes. */
    class FakeSynth : public InternalPluginBase
    {
    public:
        FakeSynth (juce::String id, juce::String nameText)
            : InternalPluginBase (synthNode, PluginGraph::makeOutputOnlyBuses()),
              identifierText (std::move (id)), nameOfPlugin (std::move (nameText)) {}

        juce::String getIdentifier() const override                     { return identifierText; }
        const juce::String getName() const override                     { return nameOfPlugin; }
        bool acceptsMidi() const override                               { return true; }
        int getNumPrograms() override                                   { return 129; }
        int getCurrentProgram() override                                { return program; }
        void setCurrentProgram (int p) override                         { program = p; }
        void getStateInformation (juce::MemoryBlock& dest) override     { dest = state; }
        void setStateInformation (const void* data, int size) override  { state.replaceAll (data, (size_t) size); ++stateLoads; }

        void fillInPluginDescription (juce::PluginDescription& d) const override
        {
            InternalPluginBase::fillInPluginDescription (d);
            d.isInstrument = true;
        }

        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
        {
            for (const auto m : midi)
                if (m.getMessage().isNoteOn())
                    lastNote = m.getMessage().getNoteNumber();

            midi.clear();

            for (int c = 0; c < buffer.getNumChannels(); ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), (float) lastNote / 128.0f, buffer.getNumSamples());
        }

        const juce::String identifierText, nameOfPlugin;
        int program = -1, lastNote = 0, stateLoads = 0, buildCounterAtCreation = -1;
        juce::MemoryBlock state;
    };

    /** A settings file in a temporary folder. */
    class TestConfig : public ConfigManager
    {
    public:
        explicit TestConfig (const juce::File& f) : file (f), properties (f, options()) {}

        juce::PropertySet& getProperties() override             { return properties; }
        juce::PropertiesFile& getPropertiesFile() override      { return properties; }
        bool saveIfNeeded() override                            { ++saves; return properties.saveIfNeeded(); }
        juce::File getFile() const override                     { return file; }

        static juce::PropertiesFile::Options options()
        {
            juce::PropertiesFile::Options o;
            o.millisecondsBeforeSaving = -1;
            o.storageFormat = juce::PropertiesFile::storeAsXML;
            return o;
        }

        const juce::File file;
        juce::PropertiesFile properties;
        int saves = 0;
    };

    /** Registers fake synths for the built-in MIDI synth, the rhythm synths and the SoundFont
        loader, and a manager over a temporary instruments file with a given plug-in list. */
    struct InstrumentRig
    {
        static constexpr int midiSynthRow = 1, soundFontRow = 0;

        InstrumentRig() : InstrumentRig (makeTempFolder ("instr")) {}

        explicit InstrumentRig (const juce::File& dir) : folder (dir)
        {
            for (int row : { 0, 1, 3, 4, 5, 6, 7, 8, 9 })
            {
                const juce::String id (InternalPluginFormat::catalogue[row].identifier);
                const juce::String name (InternalPluginFormat::catalogue[row].name);
                InternalPluginFormat::registerProcessorClass (id, [id, name] (double, bool forCatalogue)
                {
                    auto synth = std::make_unique<FakeSynth> (id, name);

                    if (! forCatalogue)
                        synth->buildCounterAtCreation = graphBuildCounter.load();

                    return std::unique_ptr<juce::AudioPluginInstance> (synth.release());
                });
            }

            InternalPluginFormat format;
            internalTypes.add (*format.getDescriptionForRow (midiSynthRow));
            start();
        }

        ~InstrumentRig()
        {
            manager.reset();

            for (int row : { 0, 1, 3, 4, 5, 6, 7, 8, 9 })
                InternalPluginFormat::unregisterProcessorClass (InternalPluginFormat::catalogue[row].identifier);
        }

        /** A new manager on the stored files, as after a restart. */
        void start()
        {
            manager.reset();
            instruments = std::make_unique<TestConfig> (folder.getChildFile ("Instrumets.settings"));
            mainFile = std::make_unique<TestConfig> (folder.getChildFile ("main.settings"));
            manager = std::make_unique<InstrumentManager>();

            InstrumentManager::Services s;
            s.instrumentSettings = instruments.get();
            s.mainSettings = mainFile.get();
            s.pluginTypes = [this] (auto& internal, auto& external) { internal = internalTypes; external = externalTypes; };
            s.pluginList = &pluginList;
            manager->setServices (std::move (s));
            manager->initialise();
        }

        static juce::PluginDescription soundFontLoader()
        {
            return *InternalPluginFormat().getDescriptionForRow (soundFontRow);
        }

        static juce::PluginDescription hosted (const juce::String& name, const juce::String& maker, int uid)
        {
            juce::PluginDescription d;
            d.name = name;
            d.manufacturerName = maker;
            d.pluginFormatName = "VST3";
            d.fileOrIdentifier = "/plugins/" + name + ".vst3";
            d.uniqueId = uid;
            d.isInstrument = true;
            return d;
        }

        /** A channel graph with its I/O nodes, prepared for small blocks. */
        static std::shared_ptr<ChannelGraph> makeGraph()
        {
            auto graph = std::make_shared<ChannelGraph> (false);
            graph->createIONodes();
            graph->setPlayConfigDetails (2, 2, 44100.0, 64);
            graph->prepareToPlay (44100.0, 64);
            return graph;
        }

        static FakeSynth* synthOf (const ChannelGraph& graph)
        {
            auto* node = graph.getInstrumentNode();
            return node != nullptr ? dynamic_cast<FakeSynth*> (node->getProcessor()) : nullptr;
        }

        juce::File folder;
        juce::Array<juce::PluginDescription> internalTypes, externalTypes;
        juce::ChangeBroadcaster pluginList;
        std::unique_ptr<TestConfig> instruments, mainFile;
        std::unique_ptr<InstrumentManager> manager;
    };

    /** A synth configuration of one plug-in with a gain and a transpose (not yet made custom). */
    inline std::shared_ptr<InstrumentSynth> makeSynth (InstrumentManager& m, const juce::String& name,
                                                       const juce::PluginDescription& plugin, float gain = 1.0f, int transpose = 0)
    {
        auto s = std::make_shared<InstrumentSynth> (&m);
        s->setName (name);
        s->addPlugin (plugin);
        s->getState()->setGain (gain);
        s->getState()->setTranspose (transpose);
        return s;
    }
}
