#include "TransportTestSupport.h"

#include "playback/midi/MidiBeatPlayer.h"
#include "playback/midi/MidiReceiver.h"
#include "playback/midi/MidiTransmitter.h"
#include "score/model/Measure.h"

#include <gtest/gtest.h>

#include <mutex>

namespace pvl::test
{
    namespace beat_audition_test
    {
        using namespace transport_test;

        /** Records what reaches the player's receivers, with the time of each call. */
        struct RecordingReceiver : MidiReceiver
        {
            struct Call { char kind; int id, a, b; double ms; };

            void add (char kind, int id, int a, int b)
            {
                const std::lock_guard<std::mutex> l (lock);
                calls.push_back ({ kind, id, a, b, juce::Time::getMillisecondCounterHiRes() });
            }

            void allNotesOff() override                                   { add ('x', 0, 0, 0); }
            void noteOn (int id, int note, int velocity, int, bool) override  { add ('n', id, note, velocity); }
            void noteOff (int id, int note, int velocity, int, bool) override { add ('f', id, note, velocity); }
            void programChange (int id, int program) override             { add ('p', id, program, 0); }
            void controller (int id, int number, int value) override      { add ('c', id, number, value); }
            void pitchBend (int, int, int, bool) override                 {}
            void auxEvent (int, int, int) override                        {}
            void resetPitchBend() override                                {}

            std::vector<Call> of (char kind)
            {
                const std::lock_guard<std::mutex> l (lock);
                std::vector<Call> r;

                for (auto& c : calls)
                    if (c.kind == kind)
                        r.push_back (c);

                return r;
            }

            std::vector<Call> all()
            {
                const std::lock_guard<std::mutex> l (lock);
                return calls;
            }

            std::mutex lock;
            std::vector<Call> calls;
        };

        struct AuditionRig
        {
            AuditionRig() : s (2), doc (makeSong (s, false))
            {
                doc.player().getTransmitter()->addReceiver (&heard);
            }

            ~AuditionRig()
            {
                doc.player().getBeatPlayer().stopAndClear();
                doc.player().getTransmitter()->removeReceiver (&heard);
            }

            ScoreTrack& track()     { return dynamic_cast<ScoreTrack&> (*s.song->getScoreTracks().front()); }
            Beat& beat (int bar, int index) { return *track().getMeasure (bar)->getBeats()[(size_t) index]; }

            bool waitUntilIdle()
            {
                return runMessageLoopUntil ([this] { return ! doc.player().getBeatPlayer().isThreadRunning(); });
            }

            MidiTestSong s;
            TransportDocument doc;
            RecordingReceiver heard;
        };
    }

    using namespace beat_audition_test;

    TEST (BeatAudition, SoundsABeatOnItsTracksChannelWithTheTracksMixThenReleasesIt)
    {
        AuditionRig rig;
        auto& track = rig.track();
        track.setOffset (2);
        rig.doc.player().auditionBeat (&rig.beat (1, 2));
        ASSERT_TRUE (rig.waitUntilIdle());

        const auto calls = rig.heard.all();
        std::vector<int> controllers;

        for (auto& c : calls)
            if (c.kind == 'c' && c.id == track.getChannelId())
                controllers.push_back (c.a);

        const std::vector<int> wanted { 0, 7, 10, 93, 91, 95, 92 };
        ASSERT_GE (controllers.size(), wanted.size());
        EXPECT_EQ (std::vector<int> (controllers.end() - (long) wanted.size(), controllers.end()), wanted);

        const auto ons = rig.heard.of ('n');
        const auto offs = rig.heard.of ('f');
        ASSERT_EQ (ons.size(), 1u);
        ASSERT_EQ (offs.size(), 1u);
        EXPECT_EQ (ons[0].id, track.getChannelId());
        EXPECT_EQ (ons[0].a, 64 + 2 + 2) << "open E4, fret 2 (bar 2), offset 2";
        EXPECT_EQ (ons[0].b, 79);
        EXPECT_GE (offs[0].ms - ons[0].ms, (double) MidiBeatPlayer::beatHoldMs - 5.0);
    }

    TEST (BeatAudition, NoteListsArpeggiateAndEveryGuardHolds)
    {
        struct Case
        {
            const char* name;
            std::function<void (AuditionRig&)> run;
        };

        const Case cases[] = {
            { "four notes 30 ms apart, the hold after the last", [] (AuditionRig& rig)
              {
                  auto& track = rig.track();
                  std::vector<std::shared_ptr<Note>> notes;

                  for (int string = 1; string <= 4; ++string)
                  {
                      auto n = rig.s.factory.createNote();
                      n->setString (string);
                      n->setFret (string == 4 ? 5 : 0);
                      notes.push_back (n);
                  }

                  auto open = rig.s.factory.createNote();
                  open->setString (0);
                  open->setFret (40);
                  notes.push_back (open);

                  rig.doc.player().auditionNotes (&track, notes, 200, 30);
                  ASSERT_TRUE (rig.waitUntilIdle());
                  const auto ons = rig.heard.of ('n');
                  const auto offs = rig.heard.of ('f');
                  ASSERT_EQ (ons.size(), 5u);
                  ASSERT_EQ (offs.size(), 5u);
                  EXPECT_EQ ((std::vector<int> { ons[0].a, ons[1].a, ons[2].a, ons[3].a, ons[4].a }),
                             (std::vector<int> { 64, 59, 55, 55, 40 })) << "a note on string 0 sounds at its fret";

                  // Each note-on falls due 30 ms after the one before; a busy machine may wake the
                  // thread late, but never early, and a late one does not delay the rest.
                  for (size_t k = 1; k < ons.size(); ++k)
                  {
                      EXPECT_GE (ons[k].ms - ons[0].ms, 30.0 * (double) k - 1.0) << "note " << k;
                      EXPECT_LT (ons[k].ms - ons[0].ms, 30.0 * (double) k + 15.0) << "note " << k;
                  }

                  EXPECT_GE (offs[0].ms - ons[0].ms, 5 * 30.0 + 200.0 - 1.0) << "the hold starts after the last pause";
              } },
            { "another beat stops the first with all notes off", [] (AuditionRig& rig)
              {
                  rig.doc.player().auditionBeat (&rig.beat (0, 0));
                  ASSERT_TRUE (runMessageLoopUntil ([&] { return ! rig.heard.of ('n').empty(); }));
                  rig.doc.player().auditionBeat (&rig.beat (1, 1));
                  ASSERT_TRUE (rig.waitUntilIdle());

                  std::string kinds;

                  for (auto& c : rig.heard.all())
                      if (c.kind != 'c' && c.kind != 'p')
                          kinds += c.kind;

                  EXPECT_EQ (kinds, "nxnf");
              } },
            { "an empty beat sounds nothing", [] (AuditionRig& rig)
              {
                  auto& empty = rig.s.addBeat (rig.track(), 1, 100, Duration (16));
                  rig.doc.player().auditionBeat (&empty);
                  ASSERT_TRUE (rig.waitUntilIdle());
                  EXPECT_TRUE (rig.heard.of ('n').empty());
              } },
            { "a beat of a measure without a track sounds nothing", [] (AuditionRig& rig)
              {
                  auto loose = rig.s.factory.createMeasure (rig.s.song->getMeasureHeaders()[0]);
                  auto beat = rig.s.factory.createBeat();
                  loose->addBeat (beat);
                  rig.s.addNote (*beat, 1, 3);
                  rig.doc.player().auditionBeat (beat.get());
                  EXPECT_FALSE (rig.doc.player().getBeatPlayer().isThreadRunning());
                  EXPECT_TRUE (rig.heard.of ('n').empty());
              } },
            { "nothing while playing or restarting", [] (AuditionRig& rig)
              {
                  auto& player = rig.doc.player();
                  player.beginRestart();
                  player.auditionBeat (&rig.beat (0, 0));
                  player.auditionNotes (&rig.track(), rig.beat (0, 0).getVoice()->getNotes(), 100, 0);
                  runMessageLoopFor (50);
                  EXPECT_TRUE (rig.heard.of ('n').empty());
                  EXPECT_FALSE (player.getBeatPlayer().isThreadRunning());
                  player.endRestart();
                  rig.doc.transport().playPause();
                  ASSERT_TRUE (rig.doc.runUntil ([&] { return player.getPosition() > 1000; }, 5.0));
                  player.auditionBeat (&rig.beat (1, 0));
                  player.auditionNotes (&rig.track(), rig.beat (1, 0).getVoice()->getNotes(), 100, 0);
                  EXPECT_FALSE (player.getBeatPlayer().isThreadRunning());
                  rig.doc.transport().stop();
              } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            AuditionRig rig;
            c.run (rig);
        }
    }
}
