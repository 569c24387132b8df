#include "playback/midi/MidiSequencerImpl.h"

#include "playback/midi/MidiEventStamp.h"
#include "playback/midi/MidiTransmitter.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    namespace
    {
        /** Fills the sequencer's list from the song sequence parser. */
        class PlaybackHandler : public MidiSequenceHandler
        {
        public:
            explicit PlaybackHandler (MidiSequencerImpl& s) : sequencer (s) {}

            void noteOn (juce::int64 t, int id, int key, int velocity, int aux, bool second) override
            {
                add (t, id, MidiEvent::noteOnKind, { key, velocity, aux, second ? 1 : 0 });
            }

            void noteOff (juce::int64 t, int id, int key, int velocity, int aux, bool second) override
            {
                add (t, id, MidiEvent::noteOffKind, { key, velocity, aux, second ? 1 : 0 });
            }

            void pitchBend (juce::int64 t, int id, int value, int aux, bool second) override
            {
                add (t, id, MidiEvent::pitchBendKind, { value, aux, second ? 1 : 0 });
            }

            void controller (juce::int64 t, int id, int number, int value) override
            {
                add (t, id, MidiEvent::controllerKind, { number, value });
            }

            void programChange (juce::int64 t, int id, int program) override
            {
                add (t, id, MidiEvent::programKind, { program });
            }

            void tempo (juce::int64 t, int, int micros) override
            {
                add (t, -1, MidiEvent::tempoKind, { 0x51, micros, micros >> 8, micros >> 16 });
            }

            void timeSignature (juce::int64, int, const TimeSignature&) override {}
            void trackName (int, const juce::String&) override {}
            void finish() override {}

        private:
            void add (juce::int64 t, int id, int kind, std::initializer_list<int> values)
            {
                auto event = std::make_shared<MidiEvent>();
                event->trackId = (juce::int16) id;
                event->tick = t;
                event->kind = kind;

                for (auto v : values)
                    event->data.push_back ((juce::uint8) (v & 0xff));

                sequencer.addEvent (std::move (event));
            }

            MidiSequencerImpl& sequencer;
        };
    }

    class MidiSequencerImpl::SequencerUpdater : public juce::Thread
    {
    public:
        explicit SequencerUpdater (MidiSequencerImpl& s) : juce::Thread ("SequencerUpdater"), sequencer (s) {}

        void run() override
        {
            while (sequencer.update())
            {
                if (threadShouldExit())
                    return;

                sleep (stepMilliseconds);
            }
        }

    private:
        MidiSequencerImpl& sequencer;
    };

    //==============================================================================
    MidiSequencerImpl::MidiSequencerImpl (Clock c)
        : clock (c ? std::move (c) : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); })),
          millisecondClock (clock),
          updater (std::make_unique<SequencerUpdater> (*this))
    {
    }

    MidiSequencerImpl::~MidiSequencerImpl()
    {
        updater->stopThread (1000);
    }

    void MidiSequencerImpl::open() {}

    void MidiSequencerImpl::close()
    {
        const juce::ScopedLock sl (lock);

        if (running)
            stop();
    }

    void MidiSequencerImpl::start()
    {
        {
            const juce::ScopedLock sl (lock);
            running = true;
            tempo = 120.0;
            setTickPosition (tick);
        }

        if (! updater->isThreadRunning())
            updater->startThread (juce::Thread::Priority::high);

        update();
    }

    void MidiSequencerImpl::startAt (double clockMilliseconds)
    {
        {
            const juce::ScopedLock sl (lock);
            startTime = clockMilliseconds;
            startTimePending = true;
        }

        start();
    }

    double MidiSequencerImpl::getClockTime()
    {
        const juce::ScopedLock sl (lock);
        return clock();
    }

    double MidiSequencerImpl::getTimeOfTick (juce::int64 t)
    {
        const juce::ScopedLock sl (lock);
        return tempo > 0.0 ? segmentStart + ((double) t - segmentStartTick) * millisecondsPerTick() : segmentStart;
    }

    juce::int64 MidiSequencerImpl::getStampOfTime (double clockMilliseconds)
    {
        const juce::ScopedLock sl (lock);
        return sampleRate > 0.0 ? (juce::int64) std::llround (clockMilliseconds * sampleRate / 1000.0) + lookahead : -1;
    }

    void MidiSequencerImpl::stop()
    {
        const juce::ScopedLock sl (lock);
        running = false;
        update();
    }

    void MidiSequencerImpl::setRunning (bool shouldRun)
    {
        if (shouldRun)
            start();
        else
            stop();
    }

    void MidiSequencerImpl::sortEvents()
    {
        const juce::ScopedLock sl (lock);

        for (size_t i = 0; i < events.size(); ++i)
            events[i]->number = (int) i;

        std::sort (events.begin(), events.end(), [] (auto& a, auto& b) { return MidiEvent::lessThan (*a, *b); });
    }

    bool MidiSequencerImpl::isRunning()                         { const juce::ScopedLock sl (lock); return running; }
    juce::int64 MidiSequencerImpl::getTickPosition()            { const juce::ScopedLock sl (lock); return tick; }
    juce::int64 MidiSequencerImpl::getTickLength()              { const juce::ScopedLock sl (lock); return tickLength; }
    void MidiSequencerImpl::setReceivers (std::shared_ptr<MidiTransmitter> r) { const juce::ScopedLock sl (lock); receivers = std::move (r); }
    std::shared_ptr<MidiTransmitter> MidiSequencerImpl::getReceivers()        { const juce::ScopedLock sl (lock); return receivers; }
    void MidiSequencerImpl::setTempo (double bpm)               { const juce::ScopedLock sl (lock); tempo = bpm; }
    double MidiSequencerImpl::getTempo()                        { const juce::ScopedLock sl (lock); return tempo; }

    void MidiSequencerImpl::setTickPosition (juce::int64 newTick)
    {
        const juce::ScopedLock sl (lock);
        seekPending = true;
        tick = newTick;
        fractionalTick = (double) newTick;
        firstUpdate = true;
    }

    void MidiSequencerImpl::setSampleClock (std::function<juce::int64()> samplesPlayed, double rate, int blockSize)
    {
        const juce::ScopedLock sl (lock);

        if (samplesPlayed == nullptr || ! (rate > 0.0))
        {
            clock = millisecondClock;
            sampleRate = 0.0;
            lookahead = 0;
        }
        else
        {
            clock = [samplesPlayed = std::move (samplesPlayed), rate] { return (double) samplesPlayed() * 1000.0 / rate; };
            sampleRate = rate;
            lookahead = (juce::int64) std::ceil (stepMilliseconds * rate / 1000.0) + 2 * juce::jmax (1, blockSize);
        }

        // The new clock counts from elsewhere: the next step starts from its reading.
        firstUpdate = true;
    }

    juce::int64 MidiSequencerImpl::getLookaheadSamples() const
    {
        const juce::ScopedLock sl (lock);
        return lookahead;
    }

    std::shared_ptr<MidiSequenceHandler> MidiSequencerImpl::createSequenceHandler (const std::vector<int>& ids)
    {
        clearEvents (ids);
        return std::make_shared<PlaybackHandler> (*this);
    }

    void MidiSequencerImpl::clearEvents (const std::vector<int>& ids)
    {
        const juce::ScopedLock sl (lock);
        events.clear();
        tickLength = 0;
        cursor = 0;
        cursorTick = 0;
        rebuildTracks (ids);
    }

    void MidiSequencerImpl::addEvent (std::shared_ptr<MidiEvent> event)
    {
        if (event == nullptr)
            return;

        const juce::ScopedLock sl (lock);
        tickLength = std::max (tickLength, event->tick);
        events.push_back (std::move (event));
    }

    //==============================================================================
    bool MidiSequencerImpl::update()
    {
        const juce::ScopedLock sl (lock);
        const bool wasRunning = running;

        if (running)
        {
            if (seekPending)
            {
                silence();
                seekPending = false;
                cursor = 0;
                cursorTick = 0;
                chase = true;
                lastTick = tick - 1;
            }

            silenced = false;

            last = now;
            now = clock();

            // A placed start: the first step runs from the given time, not from its reading.
            if (firstUpdate && startTimePending)
            {
                last = startTime;
                firstUpdate = false;
            }

            startTimePending = false;

            segmentStart = firstUpdate ? now : last;
            segmentStartTick = fractionalTick;

            if (! firstUpdate)
            {
                fractionalTick = fractionalTick + (now - last) * tempo / 60000.0 * 960.0;
                tick = (juce::int64) std::nearbyint (fractionalTick);
            }

            firstUpdate = false;
            dispatchDueEvents();

            if (tick > tickLength)
                stop();
        }
        else if (! silenced)
        {
            silenced = true;
            silence();
        }

        return wasRunning;
    }

    void MidiSequencerImpl::silence()
    {
        if (receivers != nullptr)
        {
            receivers->allNotesOff();
            receivers->resetPitchBend();
        }
    }

    void MidiSequencerImpl::dispatchDueEvents()
    {
        const int startIndex = lastTick == cursorTick ? cursor : 0;
        previousTick = lastTick;
        lastTick = tick;

        for (int i = startIndex; i < (int) events.size(); ++i)
        {
            auto& event = *events[(size_t) i];

            if (event.tick > lastTick)
            {
                cursor = i;
                cursorTick = lastTick;
                break;
            }

            if (! passes (event))
                continue;

            const bool state = event.kind == MidiEvent::tempoKind || event.kind == MidiEvent::programKind
                                || event.kind == MidiEvent::controllerKind;

            if ((event.tick > previousTick || (chase && state)) && ! seekPending)
            {
                // Without a sample clock the event carries no stamp (-1).
                const MidiEventStamp::Scope stamp (sampleRate > 0.0 ? stampOf (event.tick) : -1);
                dispatch (event);
            }
        }

        chase = false;
    }

    bool MidiSequencerImpl::passes (const MidiEvent& event) const
    {
        if (event.trackId == -1)
            return true;

        const auto entry = entryOf ((juce::uint16) event.trackId);
        const auto solo = entry >= 0 && tracks[(size_t) entry].solo;
        const auto mute = entry >= 0 && tracks[(size_t) entry].mute;
        return ! mute && (! anySolo || solo);
    }

    void MidiSequencerImpl::dispatch (const MidiEvent& e)
    {
        const int id = (juce::uint16) e.trackId;
        const auto& d = e.data;
        auto byte = [&d] (size_t i) { return i < d.size() ? (int) d[i] : 0; };

        if (e.kind == MidiEvent::tempoKind)
        {
            if (byte (0) == 0x51)
            {
                const auto value = byte (1) + byte (2) * 256 + byte (3) * 65536;

                if (value > 0)
                    tempoChangedInStep (e.tick, 60000.0 / (value / 1000.0));
            }

            return;
        }

        if (receivers == nullptr)
            return;

        switch (e.kind)
        {
            case MidiEvent::programKind:    receivers->programChange (id, byte (0)); break;
            case MidiEvent::controllerKind: receivers->controller (id, byte (0), byte (1)); break;
            case MidiEvent::pitchBendKind:  receivers->pitchBend (id, byte (0), byte (1), byte (2) == 1); break;
            case MidiEvent::noteOffKind:    receivers->noteOff (id, byte (0), byte (1), byte (2), byte (3) == 1); break;
            case MidiEvent::noteOnKind:     receivers->noteOn (id, byte (0), byte (1), byte (2), byte (3) == 1); break;
            default: break;
        }
    }

    void MidiSequencerImpl::tempoChangedInStep (juce::int64 eventTick, double newTempo)
    {
        // The rest of the step runs at the new tempo from the event's tick on; an event chased
        // from before the step takes effect at the step's start.
        const auto from = std::max ((double) eventTick, segmentStartTick);
        segmentStart += (from - segmentStartTick) * millisecondsPerTick();
        segmentStartTick = from;
        tempo = newTempo;

        fractionalTick = segmentStartTick + (now - segmentStart) * tempo / 60000.0 * 960.0;
        tick = (juce::int64) std::nearbyint (fractionalTick);
        lastTick = tick;
    }

    juce::int64 MidiSequencerImpl::stampOf (juce::int64 eventTick) const
    {
        const auto at = segmentStart + std::max (0.0, (double) eventTick - segmentStartTick) * millisecondsPerTick();
        return (juce::int64) std::llround (at * sampleRate / 1000.0) + lookahead;
    }

    //==============================================================================
    int MidiSequencerImpl::entryOf (int id) const
    {
        return juce::isPositiveAndBelow (id, (int) idTable.size()) ? idTable[(size_t) id] : -1;
    }

    void MidiSequencerImpl::rebuildTracks (const std::vector<int>& ids)
    {
        tracks.clear();
        idTable.clear();
        anySolo = false;

        if (ids.empty())
            return;

        // Ids are track channel ids: 0..127, 1000, 1024..1029; anything else is not tracked.
        int largest = 0;

        for (auto id : ids)
            if (id >= 0 && id <= 0xffff)
                largest = std::max (largest, id);

        idTable.assign ((size_t) largest + 1, -1);

        for (auto id : ids)
        {
            if (id < 0 || id > 0xffff)
                continue;

            tracks.push_back ({});
            idTable[(size_t) id] = (int) tracks.size() - 1;
        }
    }

    void MidiSequencerImpl::setTrackSolo (int id, bool on)
    {
        const juce::ScopedLock sl (lock);
        setSolo (entryOf (id), on);
    }

    void MidiSequencerImpl::setTrackMute (int id, bool on)
    {
        const juce::ScopedLock sl (lock);
        setMute (entryOf (id), on);
    }

    void MidiSequencerImpl::setSolo (int entry, bool on)
    {
        if (entry < 0)
            return;

        tracks[(size_t) entry].solo = on;
        anySolo = std::any_of (tracks.begin(), tracks.end(), [] (auto& t) { return t.solo; });

        if (on)
        {
            tracks[(size_t) entry].mute = false;

            if (receivers != nullptr)
                receivers->allNotesOff();
        }
    }

    void MidiSequencerImpl::setMute (int entry, bool on)
    {
        if (entry < 0)
            return;

        tracks[(size_t) entry].mute = on;

        if (on)
        {
            setSolo (entry, false);

            if (receivers != nullptr)
                receivers->allNotesOff();
        }
    }
}
