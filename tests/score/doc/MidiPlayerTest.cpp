#include "playback/graph/GraphTestProcessors.h"
#include "playback/midi/MidiTestSong.h"

#include "commands/framework/EventListener.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/MidiPlayerEvent.h"
#include "playback/midi/ChannelGraph.h"
#include "playback/midi/MidiChannelRouter.h"
#include "playback/midi/MidiSequenceParser.h"
#include "playback/midi/MidiSequencerImpl.h"
#include "playback/midi/MidiSynthesizerImpl.h"
#include "platform/FakeAudioDeviceType.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>

namespace pvl::test
{
    namespace midi_player_test
    {
        /** Counts the player events the document's bus delivers, by kind. */
        struct PlayerEvents : EventListener
        {
            void onEvent (EventBase& e) override
            {
                if (auto* p = dynamic_cast<MidiPlayerEvent*> (&e))
                    kinds.push_back (p->getKind());
            }

            int count (int kind) const          { return (int) std::count (kinds.begin(), kinds.end(), kind); }

            std::vector<int> kinds;
        };

        /** A document around a test song whose player runs on a clock the test turns. */
        struct ClockedDocument
        {
            explicit ClockedDocument (std::shared_ptr<Song> song) : document (nullptr, nullptr, std::move (song))
            {
                auto& player = document.getMidiPlayer();
                player.setSequencer (std::make_shared<MidiSequencerImpl> ([this] { return now.load(); }));
                player.setSynthesizer (std::make_shared<MidiSynthesizerImpl> (nullptr, nullptr, nullptr));
                player.setDeviceClockSource ([] { return MidiPlayer::DeviceClock(); });
                player.addPlayerListener (&events);
            }

            ~ClockedDocument()
            {
                document.getMidiPlayer().stop (false);
                document.getMidiPlayer().removePlayerListener (&events);
            }

            /** Turns the clock in steps of the given milliseconds until the predicate holds. */
            bool runUntil (const std::function<bool()>& done, double stepMs = 20.0)
            {
                return advanceClockUntil (now, done, stepMs, 20000);
            }

            MidiPlayer& player()                { return document.getMidiPlayer(); }

            std::atomic<double> now { 1000.0 };
            SongDoc document;
            PlayerEvents events;
        };

        /** Bars of four quarter notes on one track at a tempo. */
        std::shared_ptr<Song> makeSong (MidiTestSong& s, int bars)
        {
            auto& track = s.addTrack ("Guitar");

            for (int bar = 0; bar < bars; ++bar)
                for (int beat = 0; beat < 4; ++beat)
                    s.addNote (s.addBeat (track, bar, beat * 960, Duration (4)), 1, 1 + bar);

            s.song->getMetronomeTrack()->setMuted (true);
            return s.song;
        }
    }

    using namespace midi_player_test;

    TEST (MidiPlayer, TakesAModeWithItsLoopRangeAndPercentsNormalised)
    {
        struct Case { bool loop; int from, to, percent, trainerInc; int wantFrom, wantTo, wantPercent, wantInc; };
        const Case cases[] = {
            { true, 1, 10, 100, 10, 0, 0, 100, 10 },     // the whole song
            { true, 3, 5, 100, 10, 3, 5, 100, 10 },
            { true, 6, 4, 100, 10, 6, 6, 100, 10 },      // an end before the start
            { true, -2, 12, 100, 10, 0, 0, 100, 10 },    // outside the song
            { true, 2, 0, 0, -5, 2, 0, 100, 10 },        // a stored rate of 0 and a negative step take their defaults
            { false, 1, 10, 80, 10, 1, 10, 80, 10 },     // no loop: stored as given
        };

        MidiTestSong s (10);
        ClockedDocument doc (makeSong (s, 10));

        for (const auto& c : cases)
        {
            MidiPlayerMode mode;
            mode.loopOn = c.loop;
            mode.loopFrom = c.from;
            mode.loopTo = c.to;
            mode.tempoPercent = c.percent;
            mode.currentPercent = c.percent;
            mode.tempoPercentInc = c.trainerInc;
            doc.player().setPlayerMode (mode);
            const auto got = doc.player().getMode();
            EXPECT_EQ (got.loopFrom, c.wantFrom) << c.from << ".." << c.to;
            EXPECT_EQ (got.loopTo, c.wantTo) << c.from << ".." << c.to;
            EXPECT_EQ (got.tempoPercent, c.wantPercent);
            EXPECT_EQ (got.currentPercent, c.wantPercent);
            EXPECT_EQ (got.tempoPercentInc, c.wantInc);
        }
    }

    TEST (MidiPlayer, OpensAChannelPerTrackUnderItsIdAndRunsOutAfter127)
    {
        MidiTestSong s (1);

        for (int i = 0; i < 128; ++i)
            s.addTrack ("T" + juce::String (i)).setChannelId (-1);

        ClockedDocument doc (s.song);
        auto& player = doc.player();
        player.syncTrackChannels (false);

        const auto& tracks = s.song->getScoreTracks();
        auto router = player.getChannelRouter();

        for (int i = 0; i < 127; ++i)
        {
            EXPECT_EQ (tracks[(size_t) i]->getChannelId(), i + 1);
            EXPECT_NE (router->getChannel (i + 1), nullptr);
        }

        EXPECT_EQ (tracks.back()->getChannelId(), -1) << "the 128th track";
        EXPECT_NE (router->getChannel (MidiPlayer::metronomeChannelId), nullptr);
        EXPECT_NE (router->getChannel (player.getCountDownChannelId()), nullptr);

        // Closing all keeps the metronome and count-down channels; score tracks get new ones.
        const auto metronome = router->getChannel (MidiPlayer::metronomeChannelId);
        const auto first = router->getChannel (1);
        player.syncTrackChannels (true);
        EXPECT_EQ (router->getChannel (MidiPlayer::metronomeChannelId), metronome);
        EXPECT_NE (router->getChannel (1), nullptr);
        EXPECT_NE (router->getChannel (1), first);
    }

    TEST (MidiPlayer, WithoutASequencerPlayFailsAndGoesBackToTheStart)
    {
        MidiTestSong s (2);
        ClockedDocument doc (makeSong (s, 2));
        auto& player = doc.player();
        player.releaseSequencer();
        player.seek (3000);
        player.play();
        EXPECT_FALSE (player.isPlaying());
        EXPECT_FALSE (player.isThreadRunning());
        EXPECT_EQ (player.getPosition(), MidiPlayer::songStartTick);
    }

    TEST (MidiPlayer, PassesEndLoopAndStopAsTheModeSays)
    {
        // 4 bars at 120: 2 s each on the test clock.
        struct Case
        {
            const char* name;
            bool loop; int from, to;
            bool stopEarly, suppress;
            int passesWanted;               // passes run before the check
            std::vector<int> eventsWanted;  // kinds, in order
        };

        const Case cases[] = {
            { "natural end", false, 0, 0, false, false, 1, { 1, 2 } },
            { "stopped early with the loop on", true, 0, 0, true, false, 0, { 1, 2 } },
            { "loop of bars 2 to 3", true, 2, 3, false, false, 3, { 1, 5, 5 } },
            { "natural end, events suppressed", false, 0, 0, false, true, 1, {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            MidiTestSong s (4);
            ClockedDocument doc (makeSong (s, 4));
            auto& player = doc.player();

            MidiPlayerMode mode;
            mode.loopOn = c.loop;
            mode.loopFrom = c.from;
            mode.loopTo = c.to;
            player.setPlayerMode (mode);
            player.seek (960 + 3 * 3840);     // elsewhere: a loop's first pass still starts at the loop
            player.setSuppressEvents (c.suppress);
            player.play();
            ASSERT_TRUE (player.isPlaying());

            const auto loopStart = c.from > 0 ? 960 + (c.from - 1) * 3840 : 960;
            EXPECT_EQ (player.getLoopStartTick(), loopStart);

            if (c.loop && ! c.stopEarly)
            {
                EXPECT_GE (player.getPosition(), loopStart);
            }

            if (c.stopEarly)
            {
                ASSERT_TRUE (doc.runUntil ([&] { return player.getSequencer()->getTickPosition() > 960 + 3840; }));
                player.stop (false);
            }

            ASSERT_TRUE (doc.runUntil ([&] { return c.loop ? player.getPassCount() >= c.passesWanted : ! player.isThreadRunning(); }));

            if (c.loop && ! c.stopEarly)
            {
                // Every pass after the first restarts at the loop's first bar.
                EXPECT_GE (player.getSequencer()->getTickPosition(), loopStart - 960);
                player.stop (false);
            }

            ASSERT_TRUE (doc.runUntil ([&] { return ! player.isThreadRunning(); }));
            runMessageLoopFor (20);

            auto kinds = doc.events.kinds;

            if (c.loop && ! c.stopEarly)
            {
                EXPECT_EQ (kinds.back(), 2);
                kinds.pop_back();
                kinds.resize (juce::jmin (kinds.size(), c.eventsWanted.size()));
            }

            EXPECT_EQ (kinds, c.eventsWanted);
            EXPECT_EQ (doc.events.count (2), c.suppress ? 0 : 1) << "the stop is announced once";

            if (! c.loop)
            {
                EXPECT_EQ (player.getPosition(), MidiPlayer::songStartTick) << "a natural end goes back to the start";
            }
        }
    }

    TEST (MidiPlayer, SpeedTrainerRaisesTheRateEveryPassAndTheSequencerTakesAtMost300)
    {
        MidiTestSong s (2);
        ClockedDocument doc (makeSong (s, 2));
        auto& player = doc.player();

        MidiPlayerMode mode;
        mode.loopOn = true;
        mode.loopType = 2;
        mode.tempoPercentFrom = mode.currentPercent = 50;
        mode.tempoPercentInc = 10;
        mode.tempoPercentTo = 100;
        player.setPlayerMode (mode);
        player.play();

        std::vector<int> percents;
        int lastPass = 0;

        ASSERT_TRUE (doc.runUntil ([&]
        {
            if (player.getPassCount() != lastPass && player.getSequencer()->isRunning())
            {
                lastPass = player.getPassCount();
                percents.push_back (player.getSequencer()->tempoPercent);
            }

            return percents.size() >= 7;
        }, 40.0));

        player.stop (false);
        EXPECT_EQ (percents, (std::vector<int> { 50, 60, 70, 80, 90, 100, 100 }));

        mode.loopType = 1;
        mode.loopOn = false;
        mode.tempoPercent = mode.currentPercent = 350;
        ASSERT_TRUE (doc.runUntil ([&] { return ! player.isThreadRunning(); }));
        player.setPlayerMode (mode);
        ASSERT_TRUE (player.preparePlayback());
        EXPECT_EQ (player.getSequencer()->tempoPercent, 300);
        player.stop (false);
    }

    TEST (MidiPlayerCountDown, ClickIntervalFollowsTheMeasuresBeatTempoAndRate)
    {
        struct Case { int numerator, denominator, tempo, percent, interval; };
        const Case cases[] = {
            { 3, 4, 120, 100, 500 },
            { 3, 4, 120, 50, 1000 },
            { 6, 8, 120, 100, 250 },     // an eighth at the measure's tempo
            { 4, 4, 1, 50, 60000 },      // below 1 bpm counts at 1
        };

        for (const auto& c : cases)
        {
            MidiTestSong s (0);
            auto& header = s.addHeader (c.numerator, c.denominator, c.tempo);
            EXPECT_EQ (MidiPlayerCountDown::getClickInterval (header.getTimeSignature().getDenominator().getTicks(),
                                                              header.getTempoValue(), c.percent), c.interval)
                << c.numerator << "/" << c.denominator << " at " << c.tempo << " and " << c.percent << "%";
        }
    }

    TEST (MidiPlayerCountDown, StartsAtTheLoopsMeasureAndEndsSoonAfterBeingSwitchedOff)
    {
        MidiTestSong s (0);
        s.addHeader (4, 4, 120);
        s.addHeader (4, 4, 120);
        s.addHeader (3, 4, 30);         // 2 s a click
        s.addHeader (4, 4, 120);
        ClockedDocument doc (makeSong (s, 4));
        auto& player = doc.player();
        player.setDeviceClockSource ({});
        player.setSequencer (std::make_shared<MidiSequencerImpl>());   // the platform clock

        MidiPlayerMode mode;
        mode.loopOn = true;
        mode.loopFrom = 3;
        player.setPlayerMode (mode);
        player.getCountDown().setEnabled (true);
        player.play();

        ASSERT_TRUE (runMessageLoopUntil ([&] { return player.getCountDown().isActive(); }));
        const auto header = player.getCountDown().findStartMeasure();
        ASSERT_NE (header, nullptr);
        EXPECT_EQ (header->getNumber(), 3);

        runMessageLoopFor (150);
        const auto off = juce::Time::getMillisecondCounterHiRes();
        player.getCountDown().setEnabled (false);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return player.getSequencer()->isRunning(); }, 2000));
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - off, 60.0) << "the count-in ends within a poll step";
        EXPECT_FALSE (player.getCountDown().isCounting());
        player.stop (false);
        runMessageLoopFor (20);
        EXPECT_EQ (doc.events.count (3), 1);
        EXPECT_EQ (doc.events.count (4), 1);
    }
}

namespace pvl::test
{
    TEST (MidiPlayer, SpeedChangeWhilePlayingRestartsAtTheNewRateWithoutAStopOrStart)
    {
        MidiTestSong s (4);
        midi_player_test::ClockedDocument doc (midi_player_test::makeSong (s, 4));
        auto& player = doc.player();
        player.play();
        ASSERT_TRUE (doc.runUntil ([&] { return player.getSequencer()->getTickPosition() > 960 + 3840; }));
        runMessageLoopFor (20);
        ASSERT_EQ (doc.events.kinds, (std::vector<int> { 1 }));

        auto mode = player.getMode();
        mode.tempoPercent = 50;
        player.changeSpeed (mode, {});
        EXPECT_TRUE (player.isPlaying());
        EXPECT_EQ (player.getSequencer()->tempoPercent, 50);
        EXPECT_GE (player.getPosition(), 960 + 3840) << "the restart keeps the position";
        EXPECT_FALSE (player.areEventsSuppressed());

        runMessageLoopFor (20);
        EXPECT_EQ (doc.events.kinds, (std::vector<int> { 1 })) << "neither a stop nor a start is announced";
        player.stop (false);
        ASSERT_TRUE (doc.runUntil ([&] { return ! player.isThreadRunning(); }));
        runMessageLoopFor (20);
        EXPECT_EQ (doc.events.kinds, (std::vector<int> { 1, 2 }));
    }
}
