// Building the track timeline of a 500-bar, six-string track (the target is under 50 ms), against
// the floor of any such build measured in the same run: a plain walk over the same bars, beats and
// notes that only reads each beat's duration and each note's MIDI value.

#include "bench/BenchMain.h"
#include "bench/BenchSongParts.h"

#include <benchmark/benchmark.h>

#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/TrackTimeline.h"
#include "score/model/Voice.h"

namespace
{
    constexpr int numBars = 500;
    constexpr int beatsPerBar = 8;

    /** A 500-bar song of eighth notes on a standard-tuned guitar: chords, single notes, ties
        over the bar line and a few effects, with bars 1-8 repeated. */
    struct BenchSong
    {
        BenchSong()
        {
            song = factory.createSong();
            track = pvl::bench::makeGuitarTrack (factory, 1);

            song->insertTrack (track, -1);
            juce::int64 start = 960;

            for (int bar = 0; bar < numBars; ++bar)
            {
                auto header = factory.createMeasureHeader();
                header->setNumber (bar + 1);
                header->setStart (start);
                header->setOpenRepeat (bar == 0);
                header->setCloseRepeat (bar == 7 ? 1 : 0);
                song->appendMeasureHeader (header);

                auto measure = factory.createMeasure (header);
                track->insertMeasure (-1, measure);

                for (int b = 0; b < beatsPerBar; ++b)
                {
                    auto beat = factory.createBeat();
                    beat->setStart (start + b * 480);
                    beat->setDuration (pvl::Duration (8));

                    const bool chord = (b % 4) == 0;

                    for (int s = 1; s <= (chord ? 6 : 2); ++s)
                    {
                        auto note = factory.createNote();
                        note->setString (s);
                        note->setFret ((bar + b + s) % 12);
                        note->setTied (b == 0 && s == 1 && bar > 0 && (bar % 3) == 0);

                        if (s == 2 && (b % 3) == 1)
                            note->getEffect().setPalmMute (true);

                        beat->getVoice()->addNote (note);
                    }

                    measure->addBeat (beat);
                }

                start += header->getLength();
            }

            song->rebuildPlaybackMap();
        }

        pvl::SongFactory factory;
        std::shared_ptr<pvl::Song> song;
        std::shared_ptr<pvl::ScoreTrack> track;
    };

    BenchSong& getSong()
    {
        static BenchSong benchSong;
        return benchSong;
    }

    /** Lets the progress messages that a build posts reach the (empty) listener list, untimed,
        so that the message queue does not grow over the run. */
    void drainMessages (benchmark::State& state)
    {
        state.PauseTiming();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    //==============================================================================
    void timelineBuild (benchmark::State& state)
    {
        auto& s = getSong();
        pvl::TrackTimeline timeline (s.song, s.track);

        for (auto _ : state)
        {
            timeline.update (nullptr);
            benchmark::DoNotOptimize (timeline.getNumBars());
            drainMessages (state);
        }

        state.counters["bars"] = timeline.getNumBars();
    }

    void plainWalk (benchmark::State& state)
    {
        auto& s = getSong();

        for (auto _ : state)
        {
            double seconds = 0.0;
            juce::int64 pitchSum = 0;

            for (int i = 0; i < s.song->getPlayedMeasureCount (true); ++i)
            {
                const auto entry = s.song->getPlayedMeasure (i, true);
                const auto& measure = *s.track->getMeasure (entry->headerIndex);
                const auto perTick = 60.0 / (measure.getHeader()->getTempoValue() * 960.0);

                for (auto& beat : measure.getBeats())
                {
                    seconds += (double) beat->getDuration().getTicks() * perTick;

                    for (auto& note : beat->getVoice()->getNotes())
                        pitchSum += note->getValue();
                }
            }

            benchmark::DoNotOptimize (seconds);
            benchmark::DoNotOptimize (pitchSum);
            drainMessages (state);
        }
    }
}

BENCHMARK (timelineBuild)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (plainWalk)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    return pvl::bench::runSelectedBenchmarks (argc, argv);
}
