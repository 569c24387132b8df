#pragma once

#include "playback/midi/MidiEvent.h"
#include "playback/midi/MidiSequencer.h"

#include <functional>

namespace pvl
{
    /** The sequencer: a tick clock stepped every 6 ms by its "SequencerUpdater" thread from a
        millisecond clock and the tempo in force; each step sends the events that have become
        due to the receivers. A start or seek silences the receivers and chases the tempo,
        program and controller events before the new position.

        The clock is injectable, and update() may be called directly, so tests step time exactly.

        On the device's sample clock (setSampleClock) every dispatched event also carries the
        sample where its tick falls at the tempo in force (a tempo event splits the step), plus
        a lookahead of one step and two device blocks that no stamp can miss: the channels place
        their messages at that sample, so playback is exact to the sample.
    */
    class MidiSequencerImpl : public MidiSequencer
    {
    public:
        /** Milliseconds, monotonic. */
        using Clock = std::function<double()>;

        explicit MidiSequencerImpl (Clock clock = {});
        ~MidiSequencerImpl() override;

        void open() override;
        void close() override;
        void start() override;
        void stop() override;
        void setRunning (bool shouldRun);
        void sortEvents() override;
        bool isRunning() override;
        void setTickPosition (juce::int64 tick) override;
        juce::int64 getTickPosition() override;
        juce::int64 getTickLength() override;
        void setReceivers (std::shared_ptr<MidiTransmitter> receivers) override;
        std::shared_ptr<MidiTransmitter> getReceivers();
        std::shared_ptr<MidiSequenceHandler> createSequenceHandler (const std::vector<int>& trackIds) override;
        void clearEvents (const std::vector<int>& trackIds);
        void addEvent (std::shared_ptr<MidiEvent> event);
        void setTrackSolo (int id, bool solo) override;
        void setTrackMute (int id, bool mute) override;
        void setTempo (double beatsPerMinute);
        double getTempo();
        bool isOpen() override                          { return true; }
        juce::String getIdentifier() override           { return "412777FB-4846-49B9-8458-AABE19925691"; }

        /** Runs on the device's sample clock: the function answers the samples the device has
            played. Without one (an empty function or a rate of 0) the millisecond clock runs and
            events carry no stamp. */
        void setSampleClock (std::function<juce::int64()> samplesPlayed, double sampleRate, int blockSize);

        /** The samples added to every stamp (0 without a sample clock). */
        juce::int64 getLookaheadSamples() const;

        /** Starts with the pass placed at the given time of the clock in use (milliseconds; on
            the sample clock, samples * 1000 / rate): the start tick falls there rather than at
            the first step's reading, so a pass can begin exactly where a count-in or the pass
            before it ended, in the past or a little ahead. */
        void startAt (double clockMilliseconds);

        /** The reading of the clock in use, in milliseconds. */
        double getClockTime();

        /** The time on the clock in use at which the tick falls at the tempo of the last step
            (after a stop, where the pass reached the tick). */
        double getTimeOfTick (juce::int64 tick);

        /** The sample stamp (lookahead included) for a time of the clock in use; -1 without a
            sample clock. */
        juce::int64 getStampOfTime (double clockMilliseconds);

        /** One clock step; answers the running flag as it was at the step's start. */
        bool update();

        /** The step of the updater thread, in milliseconds. */
        static constexpr int stepMilliseconds = 6;

    private:
        class SequencerUpdater;
        struct TrackState { bool solo = false, mute = false; };

        void silence();
        void dispatchDueEvents();
        void dispatch (const MidiEvent& event);
        bool passes (const MidiEvent& event) const;
        int entryOf (int id) const;
        void setSolo (int entry, bool on);
        void setMute (int entry, bool on);
        void rebuildTracks (const std::vector<int>& ids);

        void tempoChangedInStep (juce::int64 eventTick, double newTempo);
        juce::int64 stampOf (juce::int64 eventTick) const;
        double millisecondsPerTick() const noexcept        { return 60000.0 / (tempo * 960.0); }

        juce::CriticalSection lock;
        Clock clock;
        const Clock millisecondClock;
        double sampleRate = 0.0;
        juce::int64 lookahead = 0;
        bool seekPending = false, running = false, silenced = true;
        bool startTimePending = false;
        double startTime = 0.0;
        std::shared_ptr<MidiTransmitter> receivers;

        // Tick clock
        double tempo = 0.0;
        juce::int64 tick = 0;
        double fractionalTick = 0.0;
        juce::int64 tickLength = 0;
        bool firstUpdate = true;
        double now = 0.0, last = 0.0;
        double segmentStart = 0.0, segmentStartTick = 0.0;     // where the tempo in force took over in this step

        // Event player
        std::vector<std::shared_ptr<MidiEvent>> events;
        juce::int64 lastTick = -1, previousTick = 0;
        bool chase = true;
        int cursor = 0;
        juce::int64 cursorTick = 0;

        // Track controller
        std::vector<TrackState> tracks;
        std::vector<int> idTable;
        bool anySolo = false;

        std::unique_ptr<SequencerUpdater> updater;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSequencerImpl)
    };
}
