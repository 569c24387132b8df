#pragma once

#include "playback/midi/MidiChannel.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace cmn
{
    class BaseRecorder;
}

namespace pvl
{
    class ChannelGraph;
    class MidiSynthesizerImpl;
    class PluginGraphPlayer;
    class Track;

    /** The MIDI channel of one track: its own player on the audio device, holding the track's
        channel graph. Calls become messages on MIDI channel 1 (every track's graph has its own
        synthesizer). A call made while the sequencer dispatches a stamped event goes into the
        player's stamped queue at that sample; any other is time-stamped now and queued in the
        player's collector, which places it in the next audio block. Volume, pan and the effect controllers set the track's values
        instead of reaching the synthesizer.
        Channel calls may come from any thread: the only lock they take is the collector's.
    */
    class MidiChannelImpl : public MidiChannel
    {
    public:
        /** The metronome track's channel id, whose player records under its own source bit. */
        static constexpr int metronomeChannelId = 1024;

        MidiChannelImpl (MidiSynthesizerImpl* synthesizer, std::shared_ptr<Track> track,
                         juce::AudioPlayHead* playHead, cmn::BaseRecorder* recorder);
        ~MidiChannelImpl() override;

        void noteOn (int note, int velocity, int aux, bool secondChannel) override;
        void noteOff (int note, int velocity, int aux, bool secondChannel) override;
        void pitchBend (int value, int aux, bool secondChannel) override;
        void programChange (int program) override;
        void controller (int number, int value) override;
        void auxEvent (int a, int b) override;
        void allNotesOff() override;

        /** Replaces the channel graph with a new one for the track and puts the player on the
            synthesizer's audio device (message thread). */
        void createChannelGraph();

        /** Takes the graph out of the player (message thread). */
        void releaseChannelGraph();

        int getTrackChannelId() const noexcept                          { return trackChannelId; }
        bool hasChannelGraph() const noexcept                           { return channelGraph != nullptr; }
        const std::shared_ptr<ChannelGraph>& getChannelGraph() const noexcept { return channelGraph; }
        const std::shared_ptr<PluginGraphPlayer>& getPlayer() const noexcept  { return player; }
        const std::shared_ptr<Track>& getTrack() const noexcept         { return track; }

    private:
        void send (juce::uint8 status, juce::uint8 data1, juce::uint8 data2);
        static juce::uint8 velocityByte (int velocity) noexcept;

        MidiSynthesizerImpl* const synthesizer;
        const std::shared_ptr<Track> track;
        const int trackChannelId;
        std::shared_ptr<PluginGraphPlayer> player;
        std::shared_ptr<ChannelGraph> channelGraph;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiChannelImpl)
    };
}
