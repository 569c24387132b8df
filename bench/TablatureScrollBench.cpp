// One scroll step of the score view: the 1600 x 1000 tablature view of the linear multitrack
// layout moves one wheel step to the right and repaints what is visible. A 500-bar, 8-track song
// against a 50-bar one with the same first 50 bars, in the same run: the step over the long song
// may take at most 1.3 times the step over the short one (the cost follows what is visible, not
// the song's length).

#include "bench/BenchMain.h"
#include "bench/BenchSongParts.h"

#include <benchmark/benchmark.h>

#include "commands/framework/ActionManager.h"
#include "commands/framework/ActionManagerHost.h"
#include "editor/EditorViewport.h"
#include "score/doc/SongDoc.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/SongFactoryImpl.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"
#include "score/views/Tablature.h"

#include <map>

namespace
{
    constexpr int numTracks = 8;
    constexpr int beatsPerBar = 8;
    constexpr int viewWidth = 1600, viewHeight = 1000;
    constexpr int stepPixels = 120, numSteps = 12;

    /** A song of eighth notes and chords on eight guitars. */
    std::shared_ptr<pvl::Song> makeSong (pvl::SongFactoryImpl& factory, int numBars)
    {
        auto song = factory.createSong();
        pvl::bench::appendBars (factory, *song, numBars);

        for (int t = 0; t < numTracks; ++t)
        {
            auto track = pvl::bench::makeGuitarTrack (factory, t + 1);

            song->insertTrack (track, -1);

            for (int bar = 0; bar < numBars; ++bar)
            {
                auto& header = song->getMeasureHeaders()[(size_t) bar];
                auto measure = factory.createMeasure (header);
                track->insertMeasure (-1, measure);

                for (int b = 0; b < beatsPerBar; ++b)
                {
                    auto beat = factory.createBeat();
                    beat->setStart (header->getStart() + b * 480);
                    beat->setDuration (pvl::Duration (8));
                    beat->getVoice()->setEmpty (false);
                    const bool chord = (b % 4) == 0;

                    for (int s = 1; s <= (chord ? 4 : 1); ++s)
                    {
                        auto note = factory.createNote();
                        note->setString (s);
                        note->setFret ((bar + b + s + t) % 12);
                        beat->getVoice()->addNote (note);
                    }

                    measure->addBeat (beat);
                }
            }
        }

        return song;
    }

    /** A document over the song and its tablature view in a 1600 x 1000 viewport, painted once. */
    struct ScrollView
    {
        explicit ScrollView (int numBars)
        {
            static const bool installed = [] { pvl::ActionManagerHost::install(); return true; }();
            juce::ignoreUnused (installed);

            auto factory = std::make_shared<pvl::SongFactoryImpl>();
            auto manager = std::make_shared<pvl::SongManager> (factory);
            doc = std::make_shared<pvl::SongDoc> (factory, manager, makeSong (*factory, numBars));
            doc->setSong (doc->getSong());

            view = std::make_unique<pvl::Tablature> (*doc);
            viewport = std::make_unique<pvl::EditorViewport> (&doc->getEditorManager(), 10, 11);
            viewport->setSize (viewWidth, viewHeight);
            viewport->setViewedComponent (view.get(), false);
            view->setViewport (viewport.get());
            view->installLayout (pvl::LayoutBase::linearKind,
                                 pvl::LayoutBase::notationFlag | pvl::LayoutBase::tablatureFlag | pvl::LayoutBase::multitrackFlag, 100);
            paint();
            paint();
        }

        ~ScrollView()
        {
            viewport->setViewedComponent (nullptr, false);
            view.reset();
        }

        void paint()
        {
            juce::Graphics g (image);
            viewport->paintEntireComponent (g, true);
        }

        /** Scrolls one step right (back to the start after a round) and repaints. */
        void step()
        {
            position = (position + 1) % numSteps;
            viewport->setViewPosition (position * stepPixels, 0);
            paint();
        }

        std::shared_ptr<pvl::SongDoc> doc;
        std::unique_ptr<pvl::Tablature> view;
        std::unique_ptr<pvl::EditorViewport> viewport;
        juce::Image image { juce::Image::RGB, viewWidth, viewHeight, true };
        int position = 0;
    };

    /** The views, made on first use and dropped before JUCE shuts down. */
    std::map<int, std::unique_ptr<ScrollView>>& getViews()
    {
        static std::map<int, std::unique_ptr<ScrollView>> views;
        return views;
    }

    ScrollView& getView (int numBars)
    {
        auto& v = getViews()[numBars];

        if (v == nullptr)
            v = std::make_unique<ScrollView> (numBars);

        return *v;
    }

    void scrollStep (benchmark::State& state)
    {
        auto& v = getView ((int) state.range (0));

        for (auto _ : state)
            v.step();

        state.counters["viewWidth"] = v.view->getWidth();
        state.counters["layoutWidth"] = v.view->getLayout()->getContentWidth();
    }
}

BENCHMARK (scrollStep)->Arg (50)->Arg (500)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto result = pvl::bench::runSelectedBenchmarks (argc, argv);
    getViews().clear();
    return result;
}
