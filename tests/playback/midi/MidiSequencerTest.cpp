#include "playback/midi/MidiChannelRouter.h"
#include "playback/midi/MidiSequencerImpl.h"
#include "playback/midi/MidiTransmitter.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace pvl;

namespace midi_sequencer_test
{
    struct Recorder : MidiReceiver
    {
        void allNotesOff() override                                   { log.add ("off*"); }
        void noteOn (int id, int n, int v, int, bool) override        { log.add ("on " + juce::String (id) + " " + juce::String (n) + " " + juce::String (v)); }
        void noteOff (int id, int n, int, int, bool) override         { log.add ("noff " + juce::String (id) + " " + juce::String (n)); }
        void programChange (int id, int p) override                   { log.add ("prog " + juce::String (id) + " " + juce::String (p)); }
        void controller (int id, int c, int v) override               { log.add ("cc " + juce::String (id) + " " + juce::String (c) + " " + juce::String (v)); }
        void pitchBend (int id, int v, int, bool s) override          { log.add ("bend " + juce::String (id) + " " + juce::String (v) + (s ? " 2nd" : "")); }
        void auxEvent (int, int, int) override                        {}
        void resetPitchBend() override                                { log.add ("centre*"); }

        juce::String take()     { auto s = log.joinIntoString (", "); log.clear(); return s; }
        juce::StringArray log;
    };

    struct Rig
    {
        Rig() : sequencer ([this] { return clockMs.load(); })
        {
            transmitter->addReceiver (&recorder);
            sequencer.setReceivers (transmitter);
        }

        ~Rig()      { sequencer.stop(); }

        void advance (double ms)
        {
            clockMs = clockMs.load() + ms;
            sequencer.update();
        }

        std::atomic<double> clockMs { 1000.0 };
        Recorder recorder;
        std::shared_ptr<MidiTransmitter> transmitter = std::make_shared<MidiTransmitter>();
        MidiSequencerImpl sequencer;
    };

    /** Fills the rig's list in insertion order and sorts it. */
    void fill (Rig& rig, const std::function<void (MidiSequenceHandler&)>& events, std::vector<int> ids = { 0, 1, 2 })
    {
        auto handler = rig.sequencer.createSequenceHandler (ids);
        events (*handler);
        rig.sequencer.sortEvents();
    }
}

using namespace midi_sequencer_test;

TEST (MidiSequencer, DispatchesByTheClockInEventOrder)
{
    struct Case
    {
        const char* name;
        std::function<void (MidiSequenceHandler&)> events;
        std::function<void (Rig&)> play;
        juce::String expected;
    };

    const Case cases[] =
    {
        { "note off before note on at one tick, tempo after the tick's track events",
          [] (MidiSequenceHandler& h)
          {
              h.tempo (960, 0, 500000);
              h.noteOn (960, 1, 60, 100, -1, false);
              h.noteOff (960, 1, 59, 0, -1, false);
              h.noteOn (2000, 1, 61, 100, -1, false);
          },
          [] (Rig& r) { r.sequencer.setTickPosition (960); r.sequencer.start(); },
          "off*, centre*, noff 1 59, on 1 60 100" },

        { "a start chases tempo, programs and controllers before it, never notes",
          [] (MidiSequenceHandler& h)
          {
              h.programChange (0, 1, 25);
              h.noteOn (100, 1, 50, 90, -1, false);
              h.controller (200, 1, 7, 99);
              h.tempo (300, 0, 250000);
              h.noteOn (1000, 1, 60, 100, -1, false);
              h.noteOn (5000, 1, 62, 100, -1, false);
          },
          [] (Rig& r)
          {
              r.sequencer.setTickPosition (1000);
              r.sequencer.start();
              EXPECT_DOUBLE_EQ (r.sequencer.getTempo(), 240.0);
          },
          "off*, centre*, prog 1 25, cc 1 7 99, on 1 60 100" },

        { "120 bpm advances 1.92 ticks a millisecond, rounded to the nearest",
          [] (MidiSequenceHandler& h)
          {
              h.noteOn (960 + 11, 1, 60, 100, -1, false);   // due after 5.73 ms
              h.noteOn (960 + 12, 1, 61, 100, -1, false);   // due after 6.25 ms
              h.noteOn (5000, 1, 62, 100, -1, false);
          },
          [] (Rig& r)
          {
              r.sequencer.setTickPosition (960);
              r.sequencer.start();
              r.recorder.take();
              r.advance (5.5);          // 10.56 -> 11
              EXPECT_EQ (r.sequencer.getTickPosition(), 971);
              r.advance (0.5);          // 11.52 -> 12
              EXPECT_EQ (r.sequencer.getTickPosition(), 972);
          },
          "on 1 60 100, on 1 61 100" },

        { "a seek while playing silences before the chase",
          [] (MidiSequenceHandler& h)
          {
              h.controller (10, 1, 10, 20);
              h.noteOn (960, 1, 60, 100, -1, false);
              h.noteOn (3000, 1, 64, 100, -1, false);
              h.noteOn (9000, 1, 65, 100, -1, false);
          },
          [] (Rig& r)
          {
              r.sequencer.setTickPosition (960);
              r.sequencer.start();
              r.recorder.take();
              r.sequencer.setTickPosition (3000);
              r.advance (1);
          },
          "off*, centre*, cc 1 10 20, on 1 64 100" },

        { "the end passes only when the tick exceeds the last event; stopping twice silences once",
          [] (MidiSequenceHandler& h) { h.noteOn (960, 1, 60, 100, -1, false); h.noteOff (1000, 1, 60, 0, -1, false); },
          [] (Rig& r)
          {
              r.sequencer.setTickPosition (1000);
              r.sequencer.start();
              EXPECT_TRUE (r.sequencer.isRunning());     // at 1000 = the length, still running
              r.recorder.take();
              r.advance (1);
              EXPECT_FALSE (r.sequencer.isRunning());
              r.sequencer.stop();
          },
          "off*, centre*" },

        { "solo unmutes; tempo still acts; unknown ids are silent while a track is solo",
          [] (MidiSequenceHandler& h)
          {
              h.noteOn (960, 1, 60, 100, -1, false);
              h.noteOn (960, 2, 61, 100, -1, false);
              h.noteOn (960, 7, 62, 100, -1, false);
              h.tempo (960, 0, 1000000);
              h.noteOn (5000, 1, 60, 100, -1, false);
          },
          [] (Rig& r)
          {
              r.sequencer.setTrackMute (2, true);
              r.sequencer.setTrackSolo (2, true);
              r.recorder.take();
              r.sequencer.setTickPosition (960);
              r.sequencer.start();
              EXPECT_DOUBLE_EQ (r.sequencer.getTempo(), 60.0);
          },
          "off*, centre*, on 2 61 100" },

        { "muting a soloed track clears its solo",
          [] (MidiSequenceHandler& h) { h.noteOn (960, 1, 60, 100, -1, false); h.noteOn (960, 2, 61, 100, -1, false); h.noteOn (5000, 1, 1, 1, -1, false); },
          [] (Rig& r)
          {
              r.sequencer.setTrackSolo (1, true);
              r.sequencer.setTrackMute (1, true);
              r.recorder.take();
              r.sequencer.setTickPosition (960);
              r.sequencer.start();
          },
          "off*, centre*, on 2 61 100" },
    };

    for (auto& c : cases)
    {
        Rig rig;
        fill (rig, c.events);
        c.play (rig);
        EXPECT_EQ (rig.recorder.take(), c.expected) << c.name;
    }
}

TEST (MidiSequencer, EmptyIdListMutesNothing)
{
    Rig rig;
    fill (rig, [] (MidiSequenceHandler& h) { h.noteOn (960, 3, 60, 100, -1, false); h.noteOn (9000, 3, 1, 1, -1, false); }, {});
    rig.sequencer.setTrackMute (3, true);
    rig.sequencer.setTickPosition (960);
    rig.sequencer.start();
    EXPECT_EQ (rig.recorder.take(), "off*, centre*, on 3 60 100");
}

namespace midi_sequencer_test
{
    struct ChannelLog : MidiChannel
    {
        explicit ChannelLog (juce::StringArray& l, int n) : log (l), name (n) {}
        void noteOn (int note, int, int, bool) override         { log.add (juce::String (name) + " on " + juce::String (note)); }
        void noteOff (int note, int, int, bool) override        { log.add (juce::String (name) + " off " + juce::String (note)); }
        void programChange (int p) override                     { log.add (juce::String (name) + " prog " + juce::String (p)); }
        void controller (int c, int v) override                 { log.add (juce::String (name) + " cc " + juce::String (c) + " " + juce::String (v)); }
        void pitchBend (int v, int, bool) override              { log.add (juce::String (name) + " bend " + juce::String (v)); }
        void auxEvent (int, int) override                       {}
        void allNotesOff() override                             { log.add (juce::String (name) + " alloff"); }
        juce::StringArray& log;
        int name;
    };
}

TEST (MidiChannelRouter, ForwardsByIdAndReplacesChannels)
{
    juce::StringArray log;
    MidiChannelRouter router;
    router.setChannel (1024, std::make_shared<ChannelLog> (log, 1024));
    router.setChannel (1, std::make_shared<ChannelLog> (log, 1));
    router.setChannel (3, std::make_shared<ChannelLog> (log, 3));
    router.setChannel (4, nullptr);

    router.resetPitchBend();
    router.noteOn (5, 60, 100, -1, false);      // nobody
    router.noteOn (4, 60, 100, -1, false);      // entry without channel
    router.noteOn (3, 60, 100, -1, false);
    router.setChannel (3, std::make_shared<ChannelLog> (log, 33));
    router.controller (3, 7, 100);
    router.allNotesOff();

    EXPECT_EQ (log.joinIntoString (", "),
               "1 bend 64, 3 bend 64, 1024 bend 64, 3 on 60, 33 cc 7 100, 1 alloff, 33 alloff, 1024 alloff");

    std::vector<int> ids;
    router.getChannelIds (ids);
    EXPECT_EQ (ids, (std::vector<int> { 1, 3, 4, 1024 }));

    MidiTransmitter empty;
    empty.noteOn (1, 60, 100, -1, false);       // swallowed
}

TEST (MidiChannelRouter, MapChangesWhileAnotherThreadDispatches)
{
    MidiChannelRouter router;
    std::atomic<bool> done { false };

    struct Counter : MidiChannel
    {
        std::atomic<int> calls { 0 };
        void noteOn (int, int, int, bool) override   { ++calls; }
        void noteOff (int, int, int, bool) override  { ++calls; }
        void programChange (int) override            {}
        void controller (int, int) override          {}
        void pitchBend (int, int, bool) override     {}
        void auxEvent (int, int) override            {}
        void allNotesOff() override                  {}
    };

    std::thread dispatcher ([&]
    {
        while (! done)
            for (int id = 0; id < 8; ++id)
                router.noteOn (id, 60, 100, -1, false);
    });

    for (int i = 0; i < 2000; ++i)
    {
        router.setChannel (i % 8, std::make_shared<Counter>());

        if (i % 3 == 0)
            router.removeChannel ((i + 1) % 8);
    }

    done = true;
    dispatcher.join();

    // The last map is the one in force: each id reaches the channel set for it last, a removed
    // id reaches nothing.
    auto last = std::make_shared<Counter>();
    router.setChannel (3, last);
    router.removeChannel (4);
    router.noteOn (3, 60, 100, -1, false);
    router.noteOn (4, 60, 100, -1, false);
    EXPECT_EQ (last->calls.load(), 1);
}
