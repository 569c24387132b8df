#include "playback/hosting/ChannelGraphPlugin.h"

#include "dsp/LevelWatcher.h"
#include "dsp/gui/MeterComp.h"
#include "playback/graph/SafeStateXml.h"
#include "playback/hosting/ChannelGraphPluginEditor.h"
#include "playback/midi/ChannelGraph.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    ChannelGraphPlugin::ChannelGraphPlugin()
        : PluginGraph (PluginGraph::makeOutputOnlyBuses())
    {
    }

    ChannelGraphPlugin::~ChannelGraphPlugin()
    {
        if (channelGraph != nullptr)
            channelGraph->setTrack (nullptr);
    }

    void ChannelGraphPlugin::ensureTrackAndGraph()
    {
        if (track == nullptr)
        {
            SongFactory factory;
            track = factory.createScoreTrack();

            if (track->getBank() != 0 || track->getProgram() != 0)
                track->setInstrument (1);

            track->setVolumeDb (0.0f, juce::dontSendNotification);
            track->setBalance (0.0f, juce::dontSendNotification);
            track->setReverb (0.0f);
        }

        if (channelGraph == nullptr)
        {
            channelGraph = std::make_shared<ChannelGraph> (true);
            channelGraph->setTrack (track);
        }
    }

    //==============================================================================
    int ChannelGraphPlugin::getInstrument() const
    {
        return track != nullptr ? track->getInstrument() : 1;
    }

    void ChannelGraphPlugin::setInstrument (int code)
    {
        if (track != nullptr)
            track->setInstrument (juce::jlimit (0, 128, code));
    }

    float ChannelGraphPlugin::getVolumeDb() const
    {
        return track != nullptr ? track->getVolumeDb() : 0.0f;
    }

    void ChannelGraphPlugin::setVolumeDb (float dB)
    {
        if (track != nullptr)
            track->setVolumeDb (dB, juce::sendNotification);
    }

    float ChannelGraphPlugin::getPan() const
    {
        return track != nullptr ? track->getBalance() : 0.0f;
    }

    void ChannelGraphPlugin::setPan (float pan)
    {
        if (track != nullptr)
            track->setBalance (pan, juce::sendNotification);
    }

    float ChannelGraphPlugin::getReverb() const
    {
        return track != nullptr ? track->getReverb() : 0.0f;
    }

    void ChannelGraphPlugin::setReverb (float amount)
    {
        if (track != nullptr)
            track->setReverb (amount);
    }

    juce::Component* ChannelGraphPlugin::createLevelMeter()
    {
        if (track == nullptr)
            return nullptr;

        if (auto watcher = track->getLevelWatcher())
            return watcher->createMeterComp (juce::Colour (0u), 6.0, -40.0, -100.0).release();

        return nullptr;
    }

    //==============================================================================
    void ChannelGraphPlugin::prepareToPlay (double sampleRate, int blockSize)
    {
        ensureTrackAndGraph();
        keyboardState.reset();
        filteredMidi.ensureSize (4096);
        channelGraph->setPlayConfigDetails (0, 2, sampleRate, blockSize);
        channelGraph->prepareToPlay (sampleRate, blockSize);
        PluginGraph::prepareToPlay (sampleRate, blockSize);
    }

    void ChannelGraphPlugin::releaseResources()
    {
        keyboardState.reset();
    }

    void ChannelGraphPlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        const int n = buffer.getNumSamples();
        buffer.clear();

        const int channel = midiChannel.load();
        auto* input = &midi;

        if (channel >= 1 && channel <= 16)
        {
            for (const auto metadata : midi)
            {
                const auto* data = metadata.data;
                if (metadata.numBytes > 0 && data[0] < 0xF0 && (data[0] & 0x0F) + 1 == channel)
                    filteredMidi.addEvent (data, metadata.numBytes, metadata.samplePosition);
            }

            input = &filteredMidi;
        }

        keyboardState.processNextMidiBuffer (*input, 0, n, true);

        if (auto* graph = channelGraph.get())
            graph->processBlock (buffer, *input);

        if (input == &filteredMidi)
            filteredMidi.clear();
    }

    juce::AudioProcessorEditor* ChannelGraphPlugin::createEditor()
    {
        ensureTrackAndGraph();
        return new ChannelGraphPluginEditor (*this);
    }

    void ChannelGraphPlugin::getStateInformation (juce::MemoryBlock& dest)
    {
        juce::XmlElement state (getStateTag());
        saveExtraState (state);
        copyXmlToBinary (state, dest);
    }

    void ChannelGraphPlugin::setStateInformation (const void* data, int sizeInBytes)
    {
        if (auto state = SafeStateXml::fromBinary (data, sizeInBytes))
            if (state->getTagName() == getStateTag())
                loadExtraState (*state);
    }

    void ChannelGraphPlugin::fillInPluginDescription (juce::PluginDescription& d) const
    {
        PluginGraph::fillInPluginDescription (d);
        d.isInstrument = true;
        d.numInputChannels = 0;
        d.numOutputChannels = 2;
    }

    void ChannelGraphPlugin::attachedToGraph()
    {
        if (getParentGraph() == nullptr)
            return;

        setPlayConfigDetails (0, 2, getSampleRate(), getBlockSize());
        updateHostDisplay();
    }

    void ChannelGraphPlugin::saveExtraState (juce::XmlElement& state)
    {
        ensureTrackAndGraph();
        state.setAttribute ("midi_channel", midiChannel.load());
        state.setAttribute ("midi_instr", getInstrument());
        state.setAttribute ("midi_volume_db", (double) getVolumeDb());
        state.setAttribute ("midi_pan", (double) getPan());
        state.setAttribute ("midi_reverb", (double) getReverb());
        saveTopology (state);
    }

    void ChannelGraphPlugin::loadExtraState (const juce::XmlElement& state)
    {
        ensureTrackAndGraph();
        midiChannel.store (juce::jlimit (0, 16, state.getIntAttribute ("midi_channel", 0)));
        track->setInstrument (juce::jlimit (0, 128, state.getIntAttribute ("midi_instr", 1)));
        track->setVolumeDb ((float) state.getDoubleAttribute ("midi_volume_db", 0.0), juce::sendNotification);
        track->setBalance ((float) state.getDoubleAttribute ("midi_pan", 0.0), juce::sendNotification);
        track->setReverb ((float) state.getDoubleAttribute ("midi_reverb", 0.0));
        loadTopology (state);
    }
}
