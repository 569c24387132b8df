// A time-signature change at measure 1 of a 1000-measure song with eight tracks of quarter
// notes: every later beat of every track is re-barred. The floor is a copy of the same song,
// which touches every header, measure, beat and note once, as any edit that rewrites the whole
// song at least must. Each change works on a fresh copy, made outside the timed region.

#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/TimeSignature.h"
#include "score/model/Voice.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int numMeasures = 1000;
    constexpr int numTracks = 8;

    struct Fixture
    {
        Fixture()
        {
            song = factory->createSong();

            for (int t = 0; t < numTracks; ++t)
                manager.insertTrack (song.get(), manager.createScoreTrack (song.get(), -1), -1);

            for (int m = 0; m < numMeasures; ++m)
                manager.appendMeasure (song.get());

            for (auto& track : song->getScoreTracks())
            {
                for (auto& measure : dynamic_cast<pvl::ScoreTrack&> (*track).getMeasures())
                {
                    for (int b = 0; b < 4; ++b)
                    {
                        auto beat = factory->createBeat();
                        beat->setStart (measure->getHeader()->getStart() + b * 960);
                        auto note = factory->createNote();
                        note->setFret (b);
                        note->setString (1 + b);
                        beat->getVoice()->addNote (note);
                        measure->addBeat (beat);
                    }
                }
            }
        }

        std::shared_ptr<pvl::Song> copy() const
        {
            auto target = factory->createSong();
            song->copyTo (*factory, *target, false);
            return target;
        }

        std::shared_ptr<pvl::SongFactory> factory = std::make_shared<pvl::SongFactory>();
        pvl::SongManager manager { factory };
        std::shared_ptr<pvl::Song> song;
    };

    Fixture& getFixture()
    {
        static Fixture fixture;
        return fixture;
    }

    void copySong (benchmark::State& state)
    {
        auto& fixture = getFixture();

        for (auto _ : state)
        {
            auto copy = fixture.copy();
            benchmark::DoNotOptimize (copy.get());

            state.PauseTiming();
            copy.reset();
            state.ResumeTiming();
        }
    }

    void changeTimeSignatureAtMeasureOne (benchmark::State& state)
    {
        auto& fixture = getFixture();
        auto threeFour = fixture.factory->createTimeSignature (3, 4);

        for (auto _ : state)
        {
            state.PauseTiming();
            auto copy = fixture.copy();
            state.ResumeTiming();

            fixture.manager.applyTimeSignature (copy.get(), *copy->getMeasureHeader (0), *threeFour);
            benchmark::DoNotOptimize (copy->countMeasureHeaders());

            state.PauseTiming();
            copy.reset();
            state.ResumeTiming();
        }
    }
}

BENCHMARK (copySong)->Unit (benchmark::kMillisecond);
BENCHMARK (changeTimeSignatureAtMeasureOne)->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
