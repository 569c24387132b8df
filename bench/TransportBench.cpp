// The document's song-position lookups and the transport's start, each against its floor:
//  - toPlaybackTick and findPlayedMeasure on a 1000-bar song with repeats, against the song's
//    own bisection of its playback map, findPlayedMeasureAt (target: within 2x);
//  - playPause to the first dispatched note of a 500-bar, 8-track song, against parsing that
//    song alone into the sequencer's event list, as the play request does (target: within
//    1.5x); a parse into a handler that only counts is shown as a further floor.

#include "bench/BenchMain.h"
#include "playback/midi/MidiReceiver.h"
#include "playback/midi/MidiSequenceParser.h"
#include "playback/midi/MidiSequencerImpl.h"
#include "playback/midi/MidiSynthesizerImpl.h"
#include "playback/midi/MidiTransmitter.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/doc/Transport.h"
#include "tests/playback/midi/MidiTestSong.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <random>

namespace
{
    using Clock = std::chrono::steady_clock;

    /** A song of four-bar phrases whose middle two bars repeat once. */
    std::shared_ptr<pvl::Song> makeSong (pvl::test::MidiTestSong& s, int bars, int tracks, int notesPerBar)
    {
        for (int t = 0; t < tracks; ++t)
        {
            auto& track = s.addTrack ("Track " + juce::String (t));

            for (int bar = 0; bar < bars; ++bar)
                for (int b = 0; b < notesPerBar; ++b)
                    s.addNote (s.addBeat (track, bar, b * (3840 / notesPerBar), pvl::Duration (notesPerBar)),
                               1 + (b % 6), (bar + b) % 12);
        }

        const auto& headers = s.song->getMeasureHeaders();

        for (int bar = 1; bar + 1 < bars; bar += 4)
        {
            headers[(size_t) bar]->setOpenRepeat (true);
            headers[(size_t) bar + 1]->setCloseRepeat (1);
        }

        s.song->getMetronomeTrack()->setMuted (true);
        return s.song;
    }

    /** A document with a sequencer on the wall clock and silent channels. */
    std::unique_ptr<pvl::SongDoc> makeDocument (std::shared_ptr<pvl::Song> song)
    {
        auto doc = std::make_unique<pvl::SongDoc> (nullptr, nullptr, std::move (song));
        auto& player = doc->getMidiPlayer();
        player.setSequencer (std::make_shared<pvl::MidiSequencerImpl>());
        player.setSynthesizer (std::make_shared<pvl::MidiSynthesizerImpl> (nullptr, nullptr, nullptr));
        player.setDeviceClockSource ([] { return pvl::MidiPlayer::DeviceClock(); });
        doc->rebuildPlaybackMap();
        return doc;
    }

    struct LookupFixture
    {
        LookupFixture() : song (1000)
        {
            document = makeDocument (makeSong (song, 1000, 1, 1));
            const auto n = document->getSong()->getPlayedMeasureCount (true);
            const auto end = document->getSong()->getPlayedMeasure (n - 1, true)->getEndTick();
            std::mt19937 random (7);

            for (int i = 0; i < 4096; ++i)
            {
                playbackTicks.push_back (std::uniform_int_distribution<juce::int64> (960, end - 1) (random));
                scoreTicks.push_back (std::uniform_int_distribution<juce::int64> (960, 960 + 1000 * 3840 - 1) (random));
            }
        }

        pvl::test::MidiTestSong song;
        std::unique_ptr<pvl::SongDoc> document;
        std::vector<juce::int64> playbackTicks, scoreTicks;
    };

    LookupFixture& lookups()
    {
        static LookupFixture f;
        return f;
    }

    void BM_ToPlaybackTick (benchmark::State& state)
    {
        auto& f = lookups();
        size_t i = 0;

        for (auto _ : state)
            benchmark::DoNotOptimize (f.document->toPlaybackTick (f.scoreTicks[i++ & 4095]));
    }

    void BM_FindPlayedMeasure (benchmark::State& state)
    {
        auto& f = lookups();
        size_t i = 0;

        for (auto _ : state)
        {
            juce::int64 scoreTick = 0;
            int index = 0;
            benchmark::DoNotOptimize (f.document->findPlayedMeasure (f.playbackTicks[i++ & 4095], &scoreTick, &index));
            benchmark::DoNotOptimize (scoreTick);
        }
    }

    void BM_SongBisectionFloor (benchmark::State& state)
    {
        auto& f = lookups();
        const auto& song = *f.document->getSong();
        size_t i = 0;

        for (auto _ : state)
            benchmark::DoNotOptimize (song.findPlayedMeasureAt (f.playbackTicks[i++ & 4095], true));
    }

    //==============================================================================
    /** Notes the time of the first note-on the sequencer dispatches. */
    struct FirstNoteMark : pvl::MidiReceiver
    {
        void noteOn (int, int, int, int, bool) override
        {
            juce::int64 none = 0;
            at.compare_exchange_strong (none, Clock::now().time_since_epoch().count());
        }

        void allNotesOff() override {}
        void noteOff (int, int, int, int, bool) override {}
        void programChange (int, int) override {}
        void controller (int, int, int) override {}
        void pitchBend (int, int, int, bool) override {}
        void auxEvent (int, int, int) override {}
        void resetPitchBend() override {}

        std::atomic<juce::int64> at { 0 };     // steady-clock count of the first note-on; 0 before
    };

    struct StartFixture
    {
        StartFixture() : song (500)
        {
            document = makeDocument (makeSong (song, 500, 8, 8));
            document->getMidiPlayer().getTransmitter()->addReceiver (&mark);
        }

        pvl::test::MidiTestSong song;
        std::unique_ptr<pvl::SongDoc> document;
        FirstNoteMark mark;
    };

    StartFixture& starts()
    {
        static StartFixture f;
        return f;
    }

    struct CountingHandler : pvl::MidiSequenceHandler
    {
        void noteOn (juce::int64 t, int, int k, int, int, bool) override       { sum += t + k; }
        void noteOff (juce::int64 t, int, int k, int, int, bool) override      { sum += t - k; }
        void pitchBend (juce::int64, int, int, int, bool) override             { ++sum; }
        void controller (juce::int64, int, int, int) override                  { ++sum; }
        void programChange (juce::int64, int, int) override                    { ++sum; }
        void tempo (juce::int64, int, int) override                            { ++sum; }
        void timeSignature (juce::int64, int, const pvl::TimeSignature&) override { ++sum; }
        void trackName (int, const juce::String&) override                     { ++sum; }
        void finish() override                                                 {}
        juce::int64 sum = 0;
    };

    void BM_PlayPauseToFirstNote (benchmark::State& state)
    {
        auto& f = starts();
        auto& transport = f.document->getTransport();
        auto& player = f.document->getMidiPlayer();

        for (auto _ : state)
        {
            f.mark.at = 0;
            const auto start = Clock::now();
            transport.playPause();

            while (f.mark.at.load() == 0)
                std::this_thread::yield();

            const auto firstNote = Clock::time_point (Clock::duration (f.mark.at.load()));
            state.SetIterationTime (std::chrono::duration<double> (firstNote - start).count());

            transport.stop();

            while (player.isThreadRunning() || transport.isThreadRunning())
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
    }

    void BM_ParseAloneFloor (benchmark::State& state)
    {
        auto& f = starts();

        for (auto _ : state)
        {
            const auto start = Clock::now();
            CountingHandler handler;
            pvl::MidiSequenceParser parser (f.document->getSong(), {}, pvl::MidiSequenceParser::metronomeClicks, {});
            parser.parse (handler);
            benchmark::DoNotOptimize (handler.sum);
            state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
        }
    }

    void BM_ParseIntoSequencerFloor (benchmark::State& state)
    {
        auto& f = starts();
        pvl::MidiSequencerImpl sequencer;
        std::vector<int> ids { 0 };

        for (int id = 1; id <= 8; ++id)
            ids.push_back (id);

        for (auto _ : state)
        {
            const auto start = Clock::now();
            pvl::MidiSequenceParser parser (f.document->getSong(), {}, pvl::MidiSequenceParser::metronomeClicks, {});
            const auto handler = sequencer.createSequenceHandler (ids);
            parser.parse (*handler);
            sequencer.sortEvents();
            state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
        }
    }
}

BENCHMARK (BM_ToPlaybackTick);
BENCHMARK (BM_FindPlayedMeasure);
BENCHMARK (BM_SongBisectionFloor);
BENCHMARK (BM_PlayPauseToFirstNote)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_ParseIntoSequencerFloor)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_ParseAloneFloor)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = pvl::bench::runSelectedBenchmarks (argc, argv);
    starts().document.reset();
    lookups().document.reset();
    return result;
}
