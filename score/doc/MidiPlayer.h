#pragma once

#include "playback/midi/MidiBeatPlayer.h"
#include "playback/midi/MidiPlayerCountDown.h"
#include "score/doc/MidiPlayerMode.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace cmn
{
    class BaseRecorder;
}

namespace pvl
{
    class AudioDataPlayer;
    class EventListener;
    class MidiChannelRouter;
    class MidiSequencer;
    class MidiSynthesizer;
    class MidiTransmitter;
    class SongDoc;
    class Track;
    class ChannelInfoParam;
    class ScoreTrack;
    class Beat;
    class Note;

    /** The playback driver of one song document. It turns the song into the sequencer's event
        list, keeps one synthesizer channel per played track (entered in the channel router under
        the track's channel id), sends each track's program and controllers before playback, and
        supervises playback on its "midi player" thread: one pass over the song or the loop range
        after another, with an optional count-in, at a rate that may change from pass to pass
        (fixed percent or speed trainer). What it does is posted as player events (type 3) on
        the document's event bus.

        Timing is the sequencer's: while the audio device runs, the sequencer runs on the
        device's sample clock (the master mixer's), so every event sounds at its exact sample; a
        count-in places its clicks and the pass that follows on that clock, and a loop pass
        starts at the sample where the pass before it reached its end. Without a running device
        the platform's millisecond clock drives the sequencer.

        Ticks are sequencer ticks (960 per quarter note, the song starting at 960) in played
        order while playing.

        Lock order: the player's lock before the sequencer's. The play flags are atomics that
        any thread may read and the callers write; the player thread applies a position moved by
        another thread within one poll step.
    */
    class MidiPlayer : public juce::Thread,
                       private MidiPlayerCountDown::Player,
                       private MidiBeatPlayer::Owner
    {
    public:
        /** The tick at which every song starts. */
        static constexpr juce::int64 songStartTick = 960;

        /** How near its end a pass counts as finished (an eighth note). */
        static constexpr juce::int64 endMargin = 480;

        /** Track channel ids of the metronome and of the parser's tempo track. */
        static constexpr int metronomeChannelId = 1024, tempoChannelId = 0;

        /** The highest percent handed to the sequencer. */
        static constexpr int maxSequencerPercent = 300;

        explicit MidiPlayer (SongDoc& document);
        ~MidiPlayer() override;

        //==============================================================================
        // Set-up and teardown

        /** Makes the sequencer and the synthesizer (on the application's audio device) and
            installs them; the document calls it once. */
        void createEngine (juce::AudioPlayHead* playHead, cmn::BaseRecorder* recorder);

        bool setSequencer (std::shared_ptr<MidiSequencer> newSequencer);
        bool setSynthesizer (std::shared_ptr<MidiSynthesizer> newSynthesizer);
        void releaseSequencer();
        void releaseSynthesizer();
        void shutdown();

        /** The sequencer and the synthesizer are installed and open. */
        bool isReady();

        const std::shared_ptr<MidiSequencer>& getSequencer() const noexcept     { return sequencer; }
        const std::shared_ptr<MidiSynthesizer>& getSynthesizer() const noexcept { return synthesizer; }

        /** The sample clock the sequencer runs on while a device plays: samples played, the
            rate and the block size. An empty clock means the platform's millisecond clock. */
        struct DeviceClock
        {
            std::function<juce::int64()> samplesPlayed;
            double sampleRate = 0.0;
            int blockSize = 0;
        };

        /** Where a play request takes its clock from; by default the application's master mixer
            while the application's audio device runs. */
        using DeviceClockSource = std::function<DeviceClock()>;
        void setDeviceClockSource (DeviceClockSource source);

        //==============================================================================
        // Playback control

        /** Sets up a pass; false when the sequencer or the synthesizer is not available. */
        bool preparePlayback();

        /** preparePlayback, then starts the thread; on failure the position goes back to 960. */
        void play();

        /** Ends playback; with paused the position is kept for a resume. */
        void stop (bool paused);

        /** Stops the backing tracks and drops their player, then stops the sequencer. */
        void stopPlayback();

        /** The backing-track player of the running playback, made on first use from the
            document's song; empty without a song. */
        std::shared_ptr<AudioDataPlayer> getAudioDataPlayer();

        /** Moves the backing tracks to the song's time at the (played-order) tick, sets their
            ratio to the running percent and starts them. */
        void syncBackingTracks (juce::int64 tick);

        /** Moves the backing tracks to the song's time at the tick (played order while playing,
            else score order), keeping their ratio; while playing, starts the ones that stopped. */
        void seekBackingTracks (juce::int64 tick);

        /** Stops playback and sets the play position. */
        void resetPosition (juce::int64 tick);

        /** Takes a playback mode, normalising its loop range to the song. */
        void setPlayerMode (const MidiPlayerMode& newMode);
        MidiPlayerMode getMode() const;

        /** Refreshes the effective loop range; unless forced, only while idle. */
        void computeLoopTicks (bool force);

        /** Applies the play position to the sequencer (the first pass of a loop starts at it). */
        void applyStartPosition();

        /** A play request is in force, a restart is pending, or the sequencer runs. */
        bool isPlaying() override;

        /** The count-down runs, or a count-in precedes the next pass. */
        bool isCountingDown();

        /** Playing or counting in. */
        bool isBusy()                                               { return isPlaying() || isCountingDown(); }

        bool isPaused() const noexcept                              { return paused.load(); }
        bool isLoopEnabled() const;

        MidiPlayerCountDown& getCountDown();

        /** The poll step of the thread while a pass plays. */
        int getWaitMilliseconds();

        /** The play position (the start tick before a pass, the current tick while playing). */
        juce::int64 getPosition() const noexcept                   { return position.load(); }

        /** Moves the play position from any thread; the player applies it within a poll step. */
        void seek (juce::int64 tick);

        /** The speed change protocol: restarts playback at the rate of the given mode without
            announcing a stop and a start. */
        void changeSpeed (const MidiPlayerMode& newMode, const std::function<void (const MidiPlayerMode&)>& handOver);

        //==============================================================================
        // State read by the transport, the views and the tests

        int getPassCount() const noexcept                           { return passCount.load(); }
        int getPassPercent() const noexcept                         { return passPercent.load(); }
        juce::int64 getLoopStartTick() override                     { return loopStartTick.load(); }
        std::pair<int, int> getLoopMeasures() override;
        juce::int64 getTickLength() const noexcept                  { return tickLength.load(); }
        bool isResyncPending() override                             { return resyncPending.load(); }
        int getRestartsPending() const noexcept                     { return restartsPending.load(); }
        bool isRunning() const noexcept                             { return running.load() != 0; }
        int getVolumeScale() const noexcept override                { return volumeScale; }

        /** The restart counter and the event switch of the speed change protocol. */
        void beginRestart()                                         { ++restartsPending; }
        void endRestart()                                           { --restartsPending; }
        void setSuppressEvents (bool suppress) noexcept             { suppressEvents = suppress; }
        bool areEventsSuppressed() const noexcept                   { return suppressEvents.load(); }

        //==============================================================================
        // Channels and track settings

        void syncTrackChannels (bool closeAll) override;
        void closeAllChannels();
        void resetChannels();
        void sendBankAndProgram (int id, int bank, int program);
        void sendTrackControllers (int id, int volume, int pan, int chorus, int reverb, int phaser, int tremolo);
        void sendPitchBendRange();

        /** Hands one of the track's channel parameters, by the track's channel id, to every
            receiver of the transmitter. */
        void sendTrackParameter (const Track& track, const ChannelInfoParam& parameter);
        void applyTrackMuteSolo (const Track& track);
        void applyTempoTrackSolo();
        void setAnySolo (bool anySolo);

        std::shared_ptr<MidiChannelRouter> getChannelRouter();
        std::shared_ptr<MidiTransmitter> getTransmitter() override;

        int getMetronomeChannelId() const noexcept                  { return metronomeChannelId; }
        int getCountDownChannelId() const;
        bool isMetronomeAudible() const;

        //==============================================================================
        // Auditions

        /** Sounds the beat's notes for half a second, unless playback runs or restarts. */
        void auditionBeat (const Beat* beat);

        /** Sounds the track's notes for holdMs, one note-on every delayMs, unless playing. */
        void auditionNotes (ScoreTrack* track, const std::vector<std::shared_ptr<Note>>& notes,
                            juce::int64 holdMs, int delayMs);

        MidiBeatPlayer& getBeatPlayer() noexcept                    { return beatPlayer; }

        //==============================================================================
        // Events

        void addPlayerListener (EventListener* listener);
        void removePlayerListener (EventListener* listener);

        /** Posts a player event of the kind, unless events are suppressed. */
        void postPlayerEvent (int kind);

    private:
        /** Stops a running pass and ends the player's thread. */
        void endPlaybackThread();

        void run() override;
        void beginPass();
        void loadSequence();

        /** The end-of-pass decision: true when playback ends, false when a loop pass starts
            (which the caller announces, outside the lock). */
        bool finishPass();
        void restartLoop();
        void attachSequencerClock();

        // MidiPlayerCountDown::Player
        std::shared_ptr<Song> getSong() override;
        juce::int64 getPlayPosition() override                     { return position.load(); }
        double getClockTime() override;
        juce::int64 getStampOfTime (double clockMilliseconds) override;

        SongDoc& document;
        juce::CriticalSection playerLock;
        MidiPlayerMode mode;
        std::shared_ptr<MidiSequencer> sequencer;
        std::shared_ptr<MidiSynthesizer> synthesizer;
        std::unique_ptr<MidiPlayerCountDown> countDown;
        std::shared_ptr<MidiChannelRouter> channelRouter;
        std::shared_ptr<MidiTransmitter> transmitter;
        std::shared_ptr<AudioDataPlayer> audioDataPlayer;
        juce::CriticalSection backingLock;      // guards audioDataPlayer and the calls on it; taken after playerLock
        cmn::BaseRecorder* recorder = nullptr;
        DeviceClockSource clockSource;
        MidiBeatPlayer beatPlayer { *this };
        const int volumeScale = 10;
        std::atomic<bool> passActive { false }, paused { false };
        std::atomic<int> restartsPending { 0 };
        std::atomic<bool> resyncPending { false };
        int tempoTrackId = tempoChannelId;
        std::atomic<int> loopFirstMeasure { 0 }, loopLastMeasure { 0 };
        std::atomic<int> passCount { 0 }, passPercent { 0 };
        std::atomic<juce::int64> loopStartTick { 0 };
        bool anySolo = false;
        std::atomic<juce::int64> tickLength { 0 };
        std::atomic<juce::int64> position { 0 };
        std::atomic<bool> startedFromIdle { false }, suppressEvents { false };
        std::atomic<int> running { 0 };
        std::atomic<bool> countDownThisPass { false };

        /** Where the pass about to start is placed on the sequencer's clock (negative: now). */
        double nextPassStart = -1.0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPlayer)
    };
}
