#include "TransportTestSupport.h"

#include "commands/framework/TransportEvent.h"
#include "score/doc/EditorCache.h"
#include "score/doc/Caret.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/doc/Transport.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace pvl::test
{
    using namespace transport_test;

    TEST (SongPositionLookups, MapScoreAndPlaybackTicksOverRepeatsAndTheLoopRange)
    {
        // Played order 1 2 3 2 3 4 5: playings start at 960 + k bars.
        struct Case
        {
            const char* name;
            int loopFrom, loopTo;                      // 0 0: no loop
            juce::int64 scoreTick, wantPlaybackTick;   // toPlaybackTick
            juce::int64 playbackTick;                  // findPlayedMeasure
            int wantNumber;
            juce::int64 wantScoreTick;
            int wantIndex;
        };

        const Case cases[] = {
            { "first bar", 0, 0, 960, 960, 960, 1, 960, 0 },
            { "inside bar 3 maps to its first playing", 0, 0, barStart (3) + 1234, barStart (3), barStart (3) + 1234, 3, barStart (3) + 1234, 2 },
            { "the repeat's second bar 2", 0, 0, barStart (2) + 5, barStart (2), barStart (4) + 5, 2, barStart (2) + 5, 1 },
            { "bar 4 after the repeat", 0, 0, barStart (4) + 7, barStart (6), barStart (6) + 7, 4, barStart (4) + 7, 3 },
            { "before the range", 0, 0, 0, 960, 100, 1, 960, 0 },
            { "past the range: the last bar at its last tick", 0, 0, barStart (9), barStart (7), barStart (8) + 10, 5, barStart (6) - 1, 4 },
            { "loop 2-3: range starts at bar 2", 2, 3, barStart (2) + 1, barStart (2), barStart (2) + 1, 2, barStart (2) + 1, 1 },
            { "loop 2-3: second playing of bar 3", 2, 3, barStart (3), barStart (3), barStart (5) + 9, 3, barStart (3) + 9, 2 },
            { "loop 2-3: a tick of bar 1 is before the range", 2, 3, 960, barStart (2), 0, 2, barStart (2), 1 },
            { "loop 2-3: a tick of bar 5 gives the last playing's start", 2, 3, barStart (5) + 1, barStart (5), barStart (6), 3, barStart (4) - 1, 2 },
            { "loop from 5", 5, 0, barStart (2), barStart (5), barStart (5) + 3, 5, barStart (5) + 3, 4 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            MidiTestSong s (5);
            TransportDocument doc (makeSong (s));

            MidiPlayerMode mode;
            mode.loopOn = c.loopFrom > 0;
            mode.loopFrom = c.loopFrom;
            mode.loopTo = c.loopTo;
            doc.player().setPlayerMode (mode);

            EXPECT_EQ (doc.document.toPlaybackTick (c.scoreTick), c.wantPlaybackTick);

            juce::int64 scoreTick = -1;
            int index = -2;
            const auto header = doc.document.findPlayedMeasure (c.playbackTick, &scoreTick, &index);
            ASSERT_NE (header, nullptr);
            EXPECT_EQ (header->getNumber(), c.wantNumber);
            EXPECT_EQ (scoreTick, c.wantScoreTick);
            EXPECT_EQ (index, c.wantIndex);
            EXPECT_EQ (doc.document.getPlayStartTick(), c.loopFrom > 0 ? barStart (c.loopFrom) : 960);
        }
    }

    TEST (SongPositionLookups, ASongWithoutMeasuresAnswersTheRangeStartAndNoMeasure)
    {
        MidiTestSong s (0);
        s.addTrack ("Guitar");
        TransportDocument doc (s.song);
        int index = 7;

        EXPECT_EQ (doc.document.toPlaybackTick (5000), 960);
        EXPECT_EQ (doc.document.findPlayedMeasure (5000, nullptr, &index), nullptr);
        EXPECT_EQ (index, -1);

        doc.transport().seekLast();
        doc.transport().seekForward();
        doc.transport().seekFirst();
        EXPECT_FALSE (doc.player().isResyncPending());
    }

    TEST (Transport, PlaysPausesStopsSeeksAndNotifiesAsTheUserExpects)
    {
        struct Case
        {
            const char* name;
            std::function<void (TransportDocument&, MidiTestSong&)> run;
        };

        const Case cases[] = {
            { "a pause keeps the first start; stop returns there", [] (TransportDocument& doc, MidiTestSong& s)
              {
                  auto& t = doc.transport();
                  doc.player().resetPosition (barStart (2));
                  t.playPause();
                  ASSERT_TRUE (doc.runUntil ([&] { return doc.player().getPosition() > barStart (3); }));
                  t.playPause();
                  EXPECT_TRUE (t.isPaused());
                  EXPECT_TRUE (t.isRunning());
                  const auto pausedAt = doc.player().getPosition();
                  EXPECT_GT (pausedAt, barStart (3));
                  t.playPause();
                  ASSERT_TRUE (doc.runUntil ([&] { return doc.player().getPosition() > pausedAt + 960; }));
                  EXPECT_EQ (t.getPlayStartTick(), barStart (2));
                  t.stop();
                  ASSERT_TRUE (doc.runUntil ([&] { return ! doc.player().isThreadRunning(); }));
                  runMessageLoopFor (20);
                  EXPECT_EQ (doc.player().getPosition(), barStart (2));
                  EXPECT_FALSE (t.isRunning());
              } },
            { "a selection of bars 3 to 5 loops them until stop, then the stored mode is back", [] (TransportDocument& doc, MidiTestSong& s)
              {
                  auto& t = doc.transport();
                  MidiPlayerMode stored;
                  stored.loopOn = true;
                  stored.loopFrom = 2;
                  stored.loopTo = 2;
                  stored.tempoPercent = 90;
                  t.setPlayerMode (stored, false, false);
                  const auto before = t.getPlayerMode();

                  const auto& track = dynamic_cast<ScoreTrack&> (*doc.document.getSong()->getScoreTracks().front());
                  doc.document.selectMeasures ({ track.getMeasure (2), track.getMeasure (3), track.getMeasure (4) });
                  t.playPause();
                  const auto playing = doc.player().getMode();
                  EXPECT_TRUE (playing.loopOn);
                  EXPECT_EQ (playing.loopFrom, 3);
                  EXPECT_EQ (playing.loopTo, 0) << "the last bar is stored as open";
                  EXPECT_EQ (playing.currentPercent, 90);
                  ASSERT_TRUE (doc.runUntil ([&] { return doc.player().getPassCount() >= 2; }));
                  EXPECT_EQ (doc.player().getMode().loopFrom, 3) << "still the selection while the loop runs";
                  t.stop();
                  EXPECT_EQ (t.getPlayerMode(), before);
                  t.saveSettings();
                  auto* settings = doc.document.getSettings();
                  ASSERT_NE (settings, nullptr);
                  EXPECT_EQ (settings->getIntValue ("transport.loop.from"), 2);
                  EXPECT_EQ (settings->getIntValue ("transport.tempo.percent"), 90);
              } },
            { "a selection whose first bar has no number keeps the mode", [] (TransportDocument& doc, MidiTestSong& s)
              {
                  auto& t = doc.transport();
                  const auto& song = *doc.document.getSong();
                  auto unnumbered = s.factory.createMeasureHeader();
                  unnumbered->setNumber (0);
                  auto loose = s.factory.createMeasure (unnumbered);
                  const auto& track = dynamic_cast<ScoreTrack&> (*song.getScoreTracks().front());
                  doc.document.selectMeasures ({ loose, track.getMeasure (3) });
                  const auto before = t.getPlayerMode();
                  t.playPause();
                  EXPECT_FALSE (doc.player().getMode().loopOn);
                  EXPECT_EQ (doc.player().getMode().loopFrom, before.loopFrom);
              } },
            { "seeks at the ends do nothing; forward and backward step a bar", [] (TransportDocument& doc, MidiTestSong& s)
              {
                  auto& t = doc.transport();
                  // Played order 1 2 3 2 3 4 5: bar 5 is the seventh playing, bar 4 the sixth.
                  t.seekLast();
                  EXPECT_EQ (doc.player().getPosition(), barStart (7));
                  EXPECT_EQ (doc.document.getCaret()->getMeasure()->getHeader()->getNumber(), 5) << "the caret follows";
                  t.seekForward();
                  EXPECT_EQ (doc.player().getPosition(), barStart (7));
                  t.seekBackward();
                  EXPECT_EQ (doc.player().getPosition(), barStart (6));
                  t.seekFirst();
                  EXPECT_EQ (doc.player().getPosition(), 960);
                  doc.player().resetPosition (960);
                  t.seekBackward();
                  EXPECT_EQ (doc.player().getPosition(), 960);
                  EXPECT_FALSE (doc.player().isResyncPending());
                  t.seekForward();
                  EXPECT_EQ (doc.player().getPosition(), barStart (2));
              } },
            { "a seek into the playing bar is ignored, into another one moves the player", [] (TransportDocument& doc, MidiTestSong& s)
              {
                  auto& t = doc.transport();
                  t.playPause();
                  ASSERT_TRUE (doc.runUntil ([&] { auto m = doc.document.getEditorCache().getPlayingMeasure();
                                                   return m != nullptr && m->getHeader()->getNumber() == 1; }, 5.0));
                  t.seekToMeasure (doc.header (1), true);
                  EXPECT_FALSE (doc.player().isResyncPending());
                  EXPECT_LT (doc.player().getPosition(), barStart (2));
                  t.seekToMeasure (doc.header (4), true);
                  ASSERT_TRUE (doc.runUntil ([&] { return doc.player().getPosition() >= barStart (6); }, 5.0))
                      << "bar 4 is first played after the repeat";
                  EXPECT_LT (doc.player().getPosition(), barStart (7));
              } },
            { "the time at the position: the caret's while idle, the played one while playing", [] (TransportDocument& doc, MidiTestSong& s)
              {
                  auto& t = doc.transport();
                  doc.document.getCaret()->setPositionLocked (1, barStart (3) + 960, 1);
                  EXPECT_DOUBLE_EQ (t.getCurrentTimeSeconds(), 4.5) << "bars of 2 s at 120 bpm";
                  doc.player().resetPosition (barStart (5) + 480);
                  t.playPause();
                  ASSERT_TRUE (t.isPlaying());
                  const auto position = doc.player().getPosition();
                  EXPECT_NEAR (t.getCurrentTimeSeconds(), (double) (position - 960) / 1920.0, 1.0e-9)
                      << "along the played order: the second bar 3 is the fifth bar played";
              } },
            { "position notifications post only what changed", [] (TransportDocument& doc, MidiTestSong& s)
              {
                  auto& t = doc.transport();
                  t.notifyPosition (doc.header (2), barStart (2) + 10, Transport::measureChangedByCaret);
                  t.notifyPosition (doc.header (2), barStart (2) + 10, Transport::measureChangedByCaret);
                  runMessageLoopFor (10);
                  EXPECT_EQ (doc.events.kinds(), (std::vector<int> { 1, 2 }));
                  const auto& state = doc.events.events.front().state;
                  EXPECT_EQ (state.position, barStart (2) + 10);
                  EXPECT_EQ (state.measureNumber, 2);
                  EXPECT_EQ (state.offset, 10);
                  EXPECT_EQ (state.numerator, 4);
                  EXPECT_EQ (state.denominator, 4);
                  EXPECT_EQ (state.tempo, 120);
                  doc.events.events.clear();
                  t.notifyPosition (doc.header (2), barStart (2) + 20, Transport::measureChangedByCaret);
                  t.notifyPosition (doc.header (3), barStart (3), Transport::measureChangedByPlayer);
                  t.notifyPosition (nullptr, 5, Transport::measureChangedByPlayer);
                  runMessageLoopFor (10);
                  EXPECT_EQ (doc.events.kinds(), (std::vector<int> { 1, 1, 3 }));
              } },
            { "player events become transport events", [] (TransportDocument& doc, MidiTestSong& s)
              {
                  auto& t = doc.transport();
                  t.notifyPosition (doc.header (2), barStart (2) + 5, Transport::measureChangedByCaret);
                  runMessageLoopFor (10);
                  doc.events.events.clear();
                  doc.player().resetPosition (barStart (3));

                  for (int kind : { 3, 4, 5, 9 })
                      t.handlePlayerEvent (kind);

                  runMessageLoopFor (10);
                  auto kinds = doc.events.kinds();
                  kinds.erase (std::remove_if (kinds.begin(), kinds.end(), [] (int k) { return k < 4; }), kinds.end());
                  EXPECT_EQ (kinds, (std::vector<int> { 6, 7, 8 }));

                  for (auto& e : doc.events.events)
                  {
                      if (e.kind == 6)
                      {
                          EXPECT_EQ (e.state.position, barStart (3)) << "the count-in carries the player position";
                      }
                      else if (e.kind >= 7)
                      {
                          EXPECT_EQ (e.state.measureNumber, 0);
                      }
                  }
              } },
            { "play and end post 4 then 5, and the end snaps to the bar", [] (TransportDocument& doc, MidiTestSong& s)
              {
                  auto& t = doc.transport();
                  t.playPause();
                  ASSERT_TRUE (doc.runUntil ([&] { return t.isThreadRunning(); }));
                  ASSERT_TRUE (doc.runUntil ([&] { return ! doc.player().isThreadRunning() && ! t.isThreadRunning(); }, 50.0));
                  runMessageLoopFor (20);
                  auto kinds = doc.events.kinds();
                  kinds.erase (std::remove_if (kinds.begin(), kinds.end(), [] (int k) { return k < 4; }), kinds.end());
                  EXPECT_EQ (kinds, (std::vector<int> { 4, 5 }));
                  EXPECT_EQ (doc.player().getPosition(), 960);
                  EXPECT_TRUE (juce::Desktop::isScreenSaverEnabled());
              } },
            { "modes and the count-down post and save only on a change", [] (TransportDocument& doc, MidiTestSong& s)
              {
                  auto& t = doc.transport();
                  auto* settings = doc.document.getSettings();
                  ASSERT_NE (settings, nullptr);
                  t.setPlayerMode (t.getPlayerMode(), true, true);
                  EXPECT_FALSE (settings->containsKey ("transport.loop"));
                  auto mode = t.getPlayerMode();
                  mode.loopOn = true;
                  mode.loopType = 2;
                  mode.tempoPercentFrom = 60;
                  t.setPlayerMode (mode, true, true);
                  EXPECT_EQ (t.getTempoPercent(), 60) << "a speed trainer starts at its first rate";
                  EXPECT_TRUE (settings->getBoolValue ("transport.loop"));
                  t.setCountdown (true, false);
                  t.setCountdown (false, true);
                  t.setCountdown (false, true);
                  runMessageLoopFor (10);
                  ASSERT_EQ (doc.events.kinds(), (std::vector<int> { 11, 10 }));
                  EXPECT_EQ (doc.events.events[0].value, 1);
                  EXPECT_EQ (doc.events.events[1].value, 0);
                  EXPECT_FALSE (settings->getBoolValue ("transport.countdown", true));
              } },
            { "stored settings come back; a loop start past the end leaves the position", [] (TransportDocument& doc, MidiTestSong& s)
              {
                  auto& t = doc.transport();
                  auto* settings = doc.document.getSettings();
                  ASSERT_NE (settings, nullptr);
                  settings->setBool ("transport.countdown", true);
                  settings->setBool ("transport.loop", true);
                  settings->setInt ("transport.loop.from", 9);
                  settings->setInt ("transport.loop.type", 2);
                  settings->setInt ("transport.tempo.percent", 0);
                  settings->setInt ("transport.tempo.percent.from", 40);
                  settings->setInt ("transport.tempo.percent.inc", -5);
                  doc.player().resetPosition (barStart (2));
                  t.loadSettings();
                  EXPECT_EQ (doc.player().getPosition(), barStart (2));
                  EXPECT_TRUE (t.getCountdown());
                  const auto mode = t.getPlayerMode();
                  EXPECT_TRUE (mode.loopOn);
                  EXPECT_EQ (mode.loopType, 2);
                  EXPECT_EQ (mode.tempoPercent, 100) << "a stored rate of 0 takes the default";
                  EXPECT_EQ (mode.tempoPercentInc, 10) << "a negative step takes the default";
                  EXPECT_EQ (mode.currentPercent, 40);
                  EXPECT_EQ (settings->getIntValue ("transport.tempo.percent"), 100) << "the mode is saved as applied";

                  settings->setInt ("transport.loop.from", 3);
                  t.loadSettings();
                  EXPECT_EQ (doc.player().getPosition(), barStart (3));
                  EXPECT_EQ (doc.document.getCaret()->getMeasure()->getHeader()->getNumber(), 3);
              } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            SettingsDocumentHost host;
            MidiTestSong s (5);
            TransportDocument doc (makeSong (s));
            doc.document.setFilePath (makeTempFolder ("transport").getChildFile ("t.song").getFullPathName());
            c.run (doc, s);
        }
    }

    TEST (Transport, PlayHeadGivesTheMeasuresTempoAtTheRateAndItsTimeSignature)
    {
        struct Case
        {
            const char* name;
            bool ready, play, noMeasures;
            int loopType, tempoPercent, trainerFrom;
            double wantTempo;
            int wantNumerator, wantDenominator;
        };

        const Case cases[] = {
            { "not ready", false, false, false, 1, 80, 50, 120.0, 4, 4 },
            { "idle: the written tempo whatever the rate", true, false, false, 1, 80, 50, 100.0, 3, 4 },
            { "playing at a fixed 80 percent", true, true, false, 1, 80, 50, 80.0, 3, 4 },
            { "playing a speed trainer at 65 percent", true, true, false, 2, 100, 65, 65.0, 3, 4 },
            { "no measure at the position", true, false, true, 1, 80, 50, 120.0, 4, 4 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            MidiTestSong s (0);
            auto& track = s.addTrack ("Guitar");

            for (int b = 0; b < (c.noMeasures ? 0 : 3); ++b)
            {
                s.addHeader (3, 4, 100);
                s.addNote (s.addBeat (track, b, 0, Duration (4)), 1, 1);
            }

            s.song->getMetronomeTrack()->setMuted (true);
            TransportDocument doc (s.song);
            auto& t = doc.transport();

            MidiPlayerMode mode;
            mode.loopType = c.loopType;
            mode.tempoPercent = c.tempoPercent;
            mode.tempoPercentFrom = c.trainerFrom;
            t.setPlayerMode (mode, false, false);
            doc.document.getCaret()->setPositionLocked (1, 960, 1);
            t.notifyCaretPosition();
            t.setReady (c.ready);

            if (c.play)
            {
                t.playPause();
                EXPECT_TRUE (doc.runUntil ([&] { return doc.playHeadTempo() == c.wantTempo; }, 5.0));
            }

            const auto position = t.getPosition();
            ASSERT_TRUE (position.hasValue());
            EXPECT_DOUBLE_EQ (*position->getBpm(), c.wantTempo);
            EXPECT_EQ (position->getTimeSignature()->numerator, c.wantNumerator);
            EXPECT_EQ (position->getTimeSignature()->denominator, c.wantDenominator);
            EXPECT_FALSE (position->getTimeInSeconds().hasValue());
            EXPECT_FALSE (position->getPpqPosition().hasValue());
            EXPECT_FALSE (position->getIsPlaying());

            juce::AudioPlayHead::CurrentPositionInfo older;
            EXPECT_EQ (t.getCurrentPositionInfo (older), c.ready);
            EXPECT_DOUBLE_EQ (older.bpm, c.wantTempo);
            EXPECT_EQ (older.timeSigNumerator, c.wantNumerator);
        }
    }

    TEST (Transport, AudioThreadPlayHeadReadsRaceNothingWhileModesSeeksAndMeasuresChange)
    {
        MidiTestSong s (0);
        auto& track = s.addTrack ("Guitar");
        const int tempos[] = { 90, 120, 150, 60 };

        for (int b = 0; b < 8; ++b)
        {
            s.addHeader (b % 2 == 0 ? 4 : 3, 4, tempos[b % 4]);
            s.addNote (s.addBeat (track, b, 0, Duration (4)), 1, 1);
        }

        s.song->getMetronomeTrack()->setMuted (true);
        TransportDocument doc (s.song);
        auto& t = doc.transport();

        std::atomic<bool> done { false };
        std::atomic<int> reads { 0 }, insane { 0 };

        std::thread audio ([&]
        {
            while (! done.load())
            {
                const auto p = t.getPosition();
                const auto bpm = *p->getBpm();
                const auto sig = *p->getTimeSignature();

                if (bpm < 1.0 || bpm > 300.0 || (sig.numerator != 3 && sig.numerator != 4) || sig.denominator != 4)
                    ++insane;

                ++reads;
            }
        });

        t.playPause();

        for (int i = 0; i < 60; ++i)
        {
            auto mode = t.getPlayerMode();
            mode.loopType = 1 + i % 2;
            mode.tempoPercent = 50 + i;
            mode.tempoPercentFrom = 40 + i;
            t.setPlayerMode (mode, true, false);
            t.seekToMeasure (doc.header (1 + i % 8), i % 3 == 0);
            doc.document.getCaret()->setPositionLocked (1, doc.header (1 + (i * 3) % 8)->getStart(), 1);
            t.notifyCaretPosition();
            doc.runUntil ([] { return true; });
            doc.now = doc.now.load() + 25.0;
            runMessageLoopFor (1);
        }

        t.stop();
        done = true;
        audio.join();
        EXPECT_GT (reads.load(), 0);
        EXPECT_EQ (insane.load(), 0);
    }
}
