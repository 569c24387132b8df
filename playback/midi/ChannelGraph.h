#pragma once

#include "playback/graph/PluginGraph.h"
#include "score/model/Track.h"

#include <atomic>
#include <functional>
#include <memory>

namespace cmn
{
    class LevelWatcher;
}

namespace pvl
{
    class FilterReverb;

    /** The audio processor that sounds one track: a plug-in graph whose instrument node holds
        the track's synthesizer. It listens to the track, so that instrument, volume, balance and
        reverb take effect at once, transposes the incoming notes by the synthesizer's transpose,
        applies volume, balance and the synthesizer's gain with click-free ramps, runs an optional
        built-in reverb and feeds the track's level watcher.

        It must be owned by a shared pointer before setTrack or setInstrument runs: both hand a
        shared reference to the instrument applier.
        Volume, pan, gain, transpose, the reverb's room size and the render flag are atomics:
        the message thread writes them while the audio thread renders.
    */
    class ChannelGraph : public PluginGraph,
                         public Track::Listener,
                         public std::enable_shared_from_this<ChannelGraph>
    {
    public:
        static constexpr const char* identifier = "{4140DFF5-AB58-431A-870F-A4D60FCB3748}";

        /** The room size below which the built-in reverb stays off (a track reverb value of 1). */
        static constexpr float minimumRoomSize = 0.0085f;

        /** Installs the instrument node for an instrument number (0 drum kit, 1..128 General
            MIDI program + 1, 1000 count-in voice, 1024..1029 metronome sets) into a graph, through
            setInstrumentNode. The instrument manager, above the players, provides it. */
        using InstrumentApplier = std::function<void (const std::shared_ptr<ChannelGraph>& graph, int instrument)>;
        static void setInstrumentApplier (InstrumentApplier applier);

        explicit ChannelGraph (bool withBuiltInReverb);
        ~ChannelGraph() override;

        //==============================================================================
        /** Attaches the graph to a track (or only detaches, for an empty one): reads its reverb,
            balance, volume and instrument, then listens to it. */
        void setTrack (std::shared_ptr<Track> newTrack);
        const std::shared_ptr<Track>& getTrack() const noexcept         { return track; }

        /** Installs a synthesizer node, wired from the graph's input and to its output; false for
            an empty node. Rendering starts once a node with a processor is installed. */
        bool setInstrumentNode (PluginGraphNode::Ptr node);
        void removeInstrumentNode();
        PluginGraphNode* getInstrumentNode() const noexcept             { return instrumentNode.get(); }

        /** Asks for the instrument's node when the number differs from the current one. */
        void setInstrument (int instrument);

        /** Asks for the instrument's node again; the current number stays. */
        bool reapplyInstrument (int instrument);
        int getInstrument() const noexcept                              { return currentInstrument; }

        //==============================================================================
        void instrumentChanged (Track&);
        void volumeChanged (Track&);
        void panChanged (Track&);
        void reverbChanged (Track&);

        //==============================================================================
        float getVolume() const noexcept                                { return volume.load(); }
        float getPan() const noexcept                                   { return pan.load(); }
        bool isRenderEnabled() const noexcept                           { return renderEnabled.load(); }

        /** The installed synth configuration's gain (0..20) and transpose in semitones. */
        void setSynthGain (float gain) noexcept                         { synthGain = gain; }
        float getSynthGain() const noexcept                             { return synthGain.load(); }
        void setSynthTranspose (int semitones) noexcept                 { synthTranspose = semitones; }
        int getSynthTranspose() const noexcept                          { return synthTranspose.load(); }

        FilterReverb* getBuiltInReverb() const noexcept                 { return reverb.get(); }

        //==============================================================================
        juce::String getIdentifier() const override                     { return identifier; }
        void prepareToPlay (double sampleRate, int blockSize) override;
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        using PluginGraph::processBlock;
        void attachedToGraph() override;

        /** A channel graph in a player takes no audio input: its synthesizer makes the sound. */
        bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

        // Track::Listener
        void trackOptionChanged (Track& t) override                     { instrumentChanged (t); }
        void trackVolumeChanged (Track& t) override                     { volumeChanged (t); }
        void trackBalanceChanged (Track& t) override                    { panChanged (t); }
        void trackReverbChanged (Track& t) override                     { reverbChanged (t); }

    private:
        void applyInstrument (int instrument);
        void transpose (juce::MidiBuffer& midi, int semitones) const noexcept;

        std::shared_ptr<Track> track;
        std::shared_ptr<cmn::LevelWatcher> levelWatcher;
        juce::SpinLock watcherLock;     // the audio thread only tries it: a block it misses is not metered
        PluginGraphNode::Ptr instrumentNode;
        std::atomic<bool> renderEnabled { false };
        std::unique_ptr<FilterReverb> reverb;
        std::atomic<float> volume { 1.0f }, pan { 0.0f }, synthGain { 1.0f };
        std::atomic<int> synthTranspose { 0 };
        float lastLeftGain = 1.0f, lastRightGain = 1.0f;     // audio thread
        int currentInstrument = -1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelGraph)
    };
}
