// The full layout of a 500-bar, 8-track song (every measure laid out, ties and dynamics resolved,
// one placement of all tracks without painting) against the floor measured in the same run: a
// plain walk over the same bars, beats and notes that only reads each beat's duration and each
// note's MIDI value. The layout may take at most 20 times the floor.

#include "bench/BenchMain.h"
#include "bench/BenchSongParts.h"

#include <benchmark/benchmark.h>

#include "score/layout/LayoutController.h"
#include "score/layout/LayoutLinear.h"
#include "score/layout/LayoutStyleDefaults.h"
#include "score/layout/SongFactoryImpl.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"
#include "score/views/painter/GraphicResourceFactoryImpl.h"
#include "score/views/painter/GraphicsPainter.h"

namespace
{
    constexpr int numBars = 500;
    constexpr int numTracks = 8;
    constexpr int beatsPerBar = 8;

    /** A song of eighth notes on eight standard-tuned guitars, with chords, ties over the bar
        line, palm mutes and changing velocities; and a host that lays it out. */
    struct BenchSong : public pvl::LayoutController
    {
        BenchSong()
        {
            song = factory->createSong();
            pvl::bench::appendBars (*factory, *song, numBars);

            for (int t = 0; t < numTracks; ++t)
            {
                auto track = pvl::bench::makeGuitarTrack (*factory, t + 1);

                song->insertTrack (track, -1);

                for (int bar = 0; bar < numBars; ++bar)
                {
                    auto& header = song->getMeasureHeaders()[(size_t) bar];
                    auto measure = factory->createMeasure (header);
                    track->insertMeasure (-1, measure);

                    for (int b = 0; b < beatsPerBar; ++b)
                    {
                        auto beat = factory->createBeat();
                        beat->setStart (header->getStart() + b * 480);
                        beat->setDuration (pvl::Duration (8));
                        beat->getVoice()->setVelocity (b % 4 == 0 ? 95 : 79);
                        const bool chord = (b % 4) == 0;

                        for (int s = 1; s <= (chord ? 6 : 2); ++s)
                        {
                            auto note = factory->createNote();
                            note->setString (s);
                            note->setFret ((bar + b + s + t) % 12);
                            note->setTied (b == 0 && s == 1 && bar > 0 && (bar % 3) == 0);
                            if (s == 2 && (b % 3) == 1)
                                note->getEffect().setPalmMute (true);
                            beat->getVoice()->addNote (note);
                        }

                        measure->addBeat (beat);
                    }
                }
            }
        }

        pvl::GraphicResourceFactory& getGraphicResourceFactory() override   { return images; }
        pvl::SongManager& getSongManager() override                         { return *manager; }
        pvl::Song* getSong() override                                       { return song.get(); }
        void fillLayoutStyles (pvl::LayoutStyles& styles) override          { pvl::LayoutStyleDefaults::fill (styles, {}); }
        int getShownTrackNumber() override                                  { return -1; }
        bool isSelectedMeasure (const pvl::Measure&) override               { return false; }
        bool isCaretBeat (const pvl::Beat&) override                        { return false; }
        bool isLoopEnabled() override                                       { return false; }
        bool isInLoop (const pvl::MeasureHeader&) override                  { return true; }
        bool isLoopStart (const pvl::MeasureHeader&) override               { return false; }
        bool isLoopEnd (const pvl::MeasureHeader&) override                 { return false; }

        std::shared_ptr<pvl::SongFactoryImpl> factory = std::make_shared<pvl::SongFactoryImpl>();
        std::shared_ptr<pvl::SongManager> manager = std::make_shared<pvl::SongManager> (factory);
        std::shared_ptr<pvl::Song> song;
        pvl::GraphicResourceFactoryImpl images;
    };

    BenchSong& getSong()
    {
        static BenchSong benchSong;
        return benchSong;
    }

    //==============================================================================
    void fullLayout (benchmark::State& state)
    {
        auto& s = getSong();
        pvl::LayoutLinear layout (s, pvl::LayoutBase::notationFlag | pvl::LayoutBase::tablatureFlag);
        layout.setScale (1.0f);
        pvl::GraphicsPainter painter;
        const juce::Rectangle<int> view (0, 0, 1600, 1200);

        for (auto _ : state)
        {
            layout.layoutAllMeasures();
            layout.resolveTiesAndDynamics();
            layout.layoutTracks (painter, view, 0, 0, {});
            benchmark::DoNotOptimize (layout.getContentWidth());
        }
    }

    void plainWalk (benchmark::State& state)
    {
        auto& s = getSong();

        for (auto _ : state)
        {
            juce::int64 ticks = 0, pitchSum = 0;

            for (auto& track : s.song->getScoreTracks())
                for (auto& measure : dynamic_cast<pvl::ScoreTrack&> (*track).getMeasures())
                    for (auto& beat : measure->getBeats())
                    {
                        ticks += beat->getDuration().getTicks();
                        for (auto& note : beat->getVoice()->getNotes())
                            pitchSum += note->getValue();
                    }

            benchmark::DoNotOptimize (ticks);
            benchmark::DoNotOptimize (pitchSum);
        }
    }
}

BENCHMARK (fullLayout)->Unit (benchmark::kMillisecond)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK (plainWalk)->Unit (benchmark::kMillisecond)->Repetitions (3)->ReportAggregatesOnly (true);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    return pvl::bench::runSelectedBenchmarks (argc, argv);
}
