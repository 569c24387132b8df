#pragma once

#include "score/doc/EditorCache.h"
#include "score/doc/MidiPlayerMode.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace pvl
{
    class SongDoc;
    class Measure;
    class MeasureHeader;

    /** The play control of one song document: play, pause, stop, seeks by measure, a measure
        selection played as a temporary loop, and the playback mode (loop, rate, speed trainer,
        count-down) kept in the document's settings. It turns the MIDI player's events into
        transport events (type 13) for the views and, while a playback that it started runs,
        drives the "transport thread" that keeps the document's editor cache current.

        It is also the play head the document's synthesizer hands to every channel graph. The
        audio thread reads only the tempo (rate applied) and the time signature that the message
        and transport threads publish here as atomics; it never touches the song, the caret or
        the player.

        Owned by the document (created on first use); message thread except where noted. The
        transport thread takes the document lock only with a non-blocking try.
    */
    class Transport : public juce::AudioPlayHead,
                      public juce::Thread,
                      public EditorCache::Listener
    {
    public:
        /** Transport event kinds. */
        enum EventKind
        {
            positionChanged         = 1,
            measureChangedByCaret   = 2,
            measureChangedByPlayer  = 3,
            playbackStarted         = 4,
            playbackStopped         = 5,
            countInStarted          = 6,
            countInEnded            = 7,
            loopRestarted           = 8,
            trackMutedOrSoloed      = 9,
            countdownSwitched       = 10,
            playerModeChanged       = 11
        };

        /** What the play head answers without a measure: 4/4 at 120 beats per minute. */
        static constexpr double defaultTempo = 120.0;
        static constexpr int defaultNumerator = 4, defaultDenominator = 4;

        /** Refresh periods of the transport thread. */
        static constexpr int drivenRefreshMs = 5, idleRefreshMs = 25;

        explicit Transport (SongDoc& document);
        ~Transport() override;

        //==============================================================================
        // Playback control

        /** Plays when the player is idle, pauses when it is busy. */
        void playPause();

        /** Pauses: the player keeps its position for a resume. */
        void pause();

        /** Stops and returns to where playback was last started from a stop. */
        void stop();

        /** Moves the play position to the header's measure; with moveCaret the caret follows. */
        void seekToMeasure (const std::shared_ptr<MeasureHeader>& header, bool moveCaret);
        void seekFirst();
        void seekLast();
        void seekForward();
        void seekBackward();

        //==============================================================================
        // Mode and settings

        /** Gives the player a new mode when it differs; with save the settings are written,
            with notify a transport event of kind 11 is posted. */
        void setPlayerMode (const MidiPlayerMode& mode, bool notify, bool save);
        MidiPlayerMode getPlayerMode() const;

        /** Switches the count-down; with save the settings are written and kind 10 posted. */
        void setCountdown (bool on, bool save);
        bool getCountdown() const;

        /** Reads and writes the ten transport keys of the document's settings. */
        void loadSettings();
        void saveSettings();

        /** The rate shown to the user: the running percent of a speed trainer, else the rate. */
        int getTempoPercent() const;

        //==============================================================================
        // State

        bool isPlaying() const;
        bool isRunning() const;
        bool isPaused() const;
        bool isCountingDown() const;
        juce::int64 getPlayPosition() const;

        /** Where playback was last started from a stop. */
        juce::int64 getPlayStartTick() const noexcept               { return playStartTick.load(); }

        /** While busy the editor cache's playing measure, else the caret's measure. */
        std::shared_ptr<Measure> getPositionMeasure() const;

        /** Seconds at the current position; 0 when nothing matches. */
        double getCurrentTimeSeconds() const;

        /** Set by the document once its players and editors exist; until then the play head
            reports its defaults. */
        void setReady (bool isReady);
        bool isReady() const noexcept                               { return ready.load(); }

        //==============================================================================
        // Play head (audio thread)

        juce::Optional<PositionInfo> getPosition() const override;

        /** The same values in the older record; false while not ready. */
        bool getCurrentPositionInfo (CurrentPositionInfo& result) const;

        /** Computes the play head's tempo and time signature from the position's measure and
            the player's mode, and publishes them for the audio thread. */
        void publishPlayHead();

        //==============================================================================
        // Position notifications and refresh

        void startRefresh();
        void stopRefresh();
        void notifyPosition (const std::shared_ptr<MeasureHeader>& header, juce::int64 tick, int measureChangeKind);
        /** Told by the document's commands host when the caret moved (an update of kind 2). */
        void notifyCaretPosition();
        void snapPlayPosition();
        void restoreSavedMode();

        /** Told by the document's commands host of each MIDI player event. */
        void handlePlayerEvent (int kind);

        juce::int64 getLastTick() const noexcept                    { return lastTick.load(); }
        int getLastMeasureNumber() const noexcept                   { return lastMeasureNumber.load(); }

        void playPositionChanged (EditorCache& cache, Beat* playingBeat,
                                  juce::int64 playbackTick, juce::int64 scoreTick) override;

    private:
        void run() override;

        /** The player's mode with the loop on over the selected measures, when the editor
            cache holds a selection of numbered measures. */
        void applySelectionLoop();

        std::atomic<juce::int64> lastTick { 0 }, playStartTick { 0 };
        std::atomic<int> lastMeasureNumber { -1 };
        std::shared_ptr<MidiPlayerMode> savedMode;
        bool screenSaverWasEnabled;
        std::atomic<bool> screenSaverHeld { false };
        SongDoc* document;
        std::atomic<bool> startedPlayback { false }, ready { false };

        // What the play head reads on the audio thread.
        std::atomic<double> headTempo { defaultTempo };
        std::atomic<int> headNumerator { defaultNumerator }, headDenominator { defaultDenominator };

        juce::CriticalSection startLock;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Transport)
    };
}
