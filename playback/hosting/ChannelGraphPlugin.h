#pragma once

#include "playback/graph/PluginGraph.h"
#include "score/model/Track.h"

#include <atomic>
#include <memory>

namespace pvl
{
    class ChannelGraph;
    class ScoreTrack;

    /** "Midi Synth Plugin": lets a host plug-in set play MIDI through the program's own
        instruments. It owns a private score track (instrument, volume, pan, reverb) and the
        channel graph that sounds a song track, so it sounds exactly like a track with the same
        settings. A MIDI channel filter (0 every channel, 1..16 one) and an on-screen keyboard
        stand in front of it.

        The channel filter is an atomic: the editor sets it while the audio thread reads it.
    */
    class ChannelGraphPlugin : public PluginGraph,
                               public Track::Listener,
                               public std::enable_shared_from_this<ChannelGraphPlugin>
    {
    public:
        static constexpr const char* identifier = "FE2A740E-8080-4F27-A49D-FD208B8D1845";

        ChannelGraphPlugin();
        ~ChannelGraphPlugin() override;

        //==============================================================================
        int getInstrument() const;
        void setInstrument (int code);
        float getVolumeDb() const;
        void setVolumeDb (float dB);
        float getPan() const;
        void setPan (float pan);
        float getReverb() const;
        void setReverb (float amount);
        std::shared_ptr<ScoreTrack> getTrack() const                    { return track; }
        std::shared_ptr<ChannelGraph> getChannelGraph() const           { return channelGraph; }
        /** A level meter of the track's watcher, or null when it has none; the caller owns it. */
        juce::Component* createLevelMeter();

        /** 0 every channel, 1..16 that channel only. */
        int getMidiChannel() const noexcept                             { return midiChannel.load(); }
        void setMidiChannel (int channel) noexcept                      { midiChannel.store (juce::jlimit (0, 16, channel)); }

        juce::MidiKeyboardState& getKeyboardState() noexcept            { return keyboardState; }

        /** Makes the private track and channel graph when they are missing. */
        void ensureTrackAndGraph();

        //==============================================================================
        const juce::String getName() const override                     { return "Midi Synth Plugin"; }
        juce::String getIdentifier() const override                     { return identifier; }
        void prepareToPlay (double sampleRate, int blockSize) override;
        void releaseResources() override;
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        using PluginGraph::processBlock;
        bool acceptsMidi() const override                               { return true; }
        bool producesMidi() const override                              { return false; }
        bool supportsMPE() const override                               { return false; }
        bool isMidiEffect() const override                              { return false; }
        void reset() override                                           {}
        juce::AudioProcessorEditor* createEditor() override;
        bool hasEditor() const override                                 { return true; }
        void getStateInformation (juce::MemoryBlock& dest) override;
        void setStateInformation (const void* data, int sizeInBytes) override;
        void fillInPluginDescription (juce::PluginDescription& description) const override;
        bool isInputNode() const override                               { return false; }
        bool isOutputNode() const override                              { return false; }
        void attachedToGraph() override;
        void detachedFromGraph() override                               {}
        void saveExtraState (juce::XmlElement& state) override;
        void loadExtraState (const juce::XmlElement& state) override;

        /** The tag of the saved state element. */
        juce::String getStateTag() const                                { return getName().replaceCharacter (' ', '_') + "_settings"; }

    private:
        std::shared_ptr<ScoreTrack> track;
        std::shared_ptr<ChannelGraph> channelGraph;
        std::atomic<int> midiChannel { 0 };
        juce::MidiKeyboardState keyboardState;
        juce::MidiBuffer filteredMidi;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelGraphPlugin)
    };
}
