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

        juce::CriticalSection lock;
        Clock clock;
        bool seekPending = false, running = false, silenced = true;
        std::shared_ptr<MidiTransmitter> receivers;

        // Tick clock
        double tempo = 0.0;
        juce::int64 tick = 0;
        double fractionalTick = 0.0;
        juce::int64 tickLength = 0;
        bool firstUpdate = true;
        double now = 0.0, last = 0.0;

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
