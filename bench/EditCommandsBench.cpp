// Editing commands through the command manager against the bare model operations they wrap,
// on a 1000-measure song with eight tracks of quarter notes:
// - a duration change at measure 500 and its undo, against a bare MeasureManager::setBeatDuration
//   plus a copy of the measure, and back (what the command's one-measure record adds is the copy);
// - a time signature at measure 1 and its undo, against the song manager's change plus a copy of
//   the song (what a record of a whole-song change adds at least).
// Each command pair leaves the song as it was, so the iterations run on one document.

#include "commands/edit/ChangeDurationAction.h"
#include "commands/edit/ChangeTimeSignatureAction.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/ActionManagerHost.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/MeasureManager.h"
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

    std::shared_ptr<pvl::Song> makeSong (pvl::SongManager& manager, pvl::SongFactory& factory)
    {
        auto song = factory.createSong();

        for (int t = 0; t < numTracks; ++t)
            manager.insertTrack (song.get(), manager.createScoreTrack (song.get(), 25), -1);

        for (int m = 0; m < numMeasures; ++m)
            manager.appendMeasure (song.get());

        for (auto& track : song->getScoreTracks())
        {
            for (auto& measure : dynamic_cast<pvl::ScoreTrack&> (*track).getMeasures())
            {
                for (int b = 0; b < 4; ++b)
                {
                    auto beat = factory.createBeat();
                    beat->setStart (measure->getHeader()->getStart() + b * 960);
                    auto note = factory.createNote();
                    note->setFret (b);
                    note->setString (1 + b);
                    beat->getVoice()->addNote (note);
                    beat->getVoice()->setEmpty (false);
                    measure->addBeat (beat);
                }
            }
        }

        return song;
    }

    struct Fixture
    {
        Fixture()
        {
            doc->setSong (makeSong (*doc->getSongManager(), doc->getSongFactory()));
            doc->getActionManager().setMask (pvl::ActionBase::availableInEditor);
        }

        pvl::SongDoc& document()                    { return *doc; }
        pvl::ActionManager& actions()               { return doc->getActionManager(); }
        pvl::ScoreTrack& track (int index)          { return dynamic_cast<pvl::ScoreTrack&> (*doc->getSong()->getScoreTracks()[(size_t) index]); }

        void place (int measureNumber, int beatIndex)
        {
            const auto measure = track (0).getMeasure (measureNumber - 1);
            doc->getCaret()->setPosition (track (0).getNumber(), measure->getBeats()[(size_t) beatIndex]->getStart(), 1, 79);
        }

        /** Runs the context and undoes it through the manager. */
        void runAndUndo (const std::shared_ptr<pvl::ActionContextBase>& context)
        {
            auto& manager = actions();

            if (! manager.perform (context, false, false))
                throw std::runtime_error ("the command did not run");

            manager.perform (manager.getHistory()[(size_t) manager.getHistoryIndex() - 1], true, false);
        }

        std::shared_ptr<pvl::SongDoc> doc = std::make_shared<pvl::SongDoc> (nullptr, nullptr, nullptr);
    };

    Fixture& getFixture()
    {
        // Built once and left for the process's end: the document outlives every benchmark.
        static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
        static const bool installed = [] { pvl::ActionManagerHost::install(); return true; }();
        juce::ignoreUnused (installed);
        static auto* fixture = new Fixture();
        juce::ignoreUnused (initialiser);
        return *fixture;
    }

    void durationChangeAndUndoThroughTheManager (benchmark::State& state)
    {
        auto& fixture = getFixture();

        // The undo puts the caret back where it was, so it is placed once.
        fixture.place (500, 1);

        for (auto _ : state)
        {
            fixture.document().getCaret()->getCurrentDuration() = pvl::Duration (4);
            fixture.runAndUndo (pvl::ChangeDurationAction::makeContext (8));
        }

        fixture.actions().clearUndoHistory();
    }

    void bareDurationChangeAndMeasureCopy (benchmark::State& state)
    {
        auto& fixture = getFixture();
        auto& factory = fixture.document().getSongFactory();
        auto& measures = fixture.document().getSongManager()->getMeasureManager();
        const auto measure = fixture.track (0).getMeasure (499);
        const auto beat = measure->getBeats()[1];

        for (auto _ : state)
        {
            measures.setBeatDuration (measure.get(), beat, pvl::Duration (8), 0, true);
            auto copy = measure->clone (factory, measure->getHeader());
            benchmark::DoNotOptimize (copy.get());
            measures.setBeatDuration (measure.get(), beat, pvl::Duration (4), 0, true);
            copy = measure->clone (factory, measure->getHeader());
            benchmark::DoNotOptimize (copy.get());
        }
    }

    void timeSignatureAndUndoThroughTheManager (benchmark::State& state)
    {
        auto& fixture = getFixture();
        fixture.place (1, 0);

        for (auto _ : state)
        {
            fixture.runAndUndo (pvl::ChangeTimeSignatureAction::makeContext (3, 4));
        }

        fixture.actions().clearUndoHistory();
    }

    void songManagerChangeAndSongCopy (benchmark::State& state)
    {
        auto& fixture = getFixture();
        auto& factory = fixture.document().getSongFactory();
        auto song = fixture.document().getSong();
        auto threeFour = factory.createTimeSignature (3, 4);
        auto fourFour = factory.createTimeSignature (4, 4);

        for (auto _ : state)
        {
            auto copy = factory.createSong();
            song->copyTo (factory, *copy, true);
            fixture.document().getSongManager()->applyTimeSignature (song.get(), *song->getMeasureHeader (0), *threeFour);
            benchmark::DoNotOptimize (copy.get());

            state.PauseTiming();
            fixture.document().getSongManager()->applyTimeSignature (song.get(), *song->getMeasureHeader (0), *fourFour);
            copy.reset();
            state.ResumeTiming();
        }
    }
}

BENCHMARK (durationChangeAndUndoThroughTheManager)->Unit (benchmark::kMicrosecond);
BENCHMARK (bareDurationChangeAndMeasureCopy)->Unit (benchmark::kMicrosecond);
BENCHMARK (timeSignatureAndUndoThroughTheManager)->Unit (benchmark::kMillisecond);
BENCHMARK (songManagerChangeAndSongCopy)->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
