#include "commands/edit/EditFixture.h"

#include "commands/edit/AddNoteByFretAction.h"
#include "commands/edit/ChangeAltRepeatAction.h"
#include "commands/edit/ChangeCloseRepeatAction.h"
#include "commands/edit/ChangeDynamicAction.h"
#include "commands/edit/ChangeOpenRepeatAction.h"
#include "commands/edit/ChangeTempoAction.h"
#include "commands/edit/CopyAction.h"
#include "commands/edit/MoveCaretRightAction.h"
#include "commands/edit/PasteSpecialAction.h"
#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/PlayedMeasure.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"

namespace pvl::test
{
    namespace
    {
        struct WorkedExample
        {
            const char* name;
            std::function<void (EditFixture&)> run;
        };

        class WorkedExamples : public EditFixture
        {
        public:
            using EditFixture::beat;
            using EditFixture::makeScore;
            using EditFixture::manager;
            using EditFixture::measure;
            using EditFixture::place;
            using EditFixture::run;
            using EditFixture::doc;

            void TestBody() override {}

            MeasureHeader& header (int n)   { return *doc->getSong()->getMeasureHeader (n - 1); }

            std::shared_ptr<ActionContextBase> digit (int d)
            {
                return std::dynamic_pointer_cast<AddNoteByFretBase> (manager->findAction (AddNoteByFretAction::firstActionId + d))->makeContext();
            }
        };

        /** Fret digits 1 then 2 on one place, the given milliseconds apart: the fret left. */
        int typeOneTwo (WorkedExamples& f, int gap)
        {
            juce::int64 now = 50000;
            AddNoteByFretBase::setClock ([&now] { return now; });
            AddNoteByFretBase::resetEntryMemory();
            f.place (1, 2, 1, 3);
            f.run (f.digit (1));
            now += gap;
            f.run (f.digit (2));
            AddNoteByFretBase::setClock (nullptr);
            AddNoteByFretBase::resetEntryMemory();
            return f.doc->getCaret()->getNote()->getFret();
        }
    }

    // The examples the commands are specified by, one row each.
    TEST (WorkedExamplesTable, EachExampleHolds)
    {
        const std::vector<WorkedExample> examples {
            { "fret digits 1, 2 within 500 ms give 12", [] (EditFixture& e)
            {
                EXPECT_EQ (typeOneTwo (static_cast<WorkedExamples&> (e), 200), 12);
            } },
            { "fret digits 1, 2 600 ms apart give 2", [] (EditFixture& e)
            {
                EXPECT_EQ (typeOneTwo (static_cast<WorkedExamples&> (e), 600), 2);
            } },
            { "ff on the first of four mf beats before a p changes four beats across the bar line", [] (EditFixture& e)
            {
                auto& f = static_cast<WorkedExamples&> (e);
                f.beat (1, 2, 2)->getVoice()->setVelocity (47);
                f.place (1, 1, 2);
                ASSERT_TRUE (f.run (ChangeDynamicAction::makeContext (111)));
                const int expected[] { 79, 79, 111, 111, 111, 111, 47, 79 };

                for (int i = 0; i < 8; ++i)
                    EXPECT_EQ (f.beat (1, 1 + i / 4, i % 4)->getVoice()->getVelocity(), expected[i]) << i;
            } },
            { "Next beat on the last beat appends a measure to every track", [] (EditFixture& e)
            {
                auto& f = static_cast<WorkedExamples&> (e);
                f.place (1, 4, 3);
                ASSERT_TRUE (f.run (MoveCaretRightAction::makeContext()));
                EXPECT_EQ (f.doc->getSong()->countMeasureHeaders(), 5);

                for (auto& t : f.doc->getSong()->getScoreTracks())
                    EXPECT_EQ (static_cast<ScoreTrack&> (*t).getNumMeasures(), 5);
            } },
            { "till the next value at measure 3 of 120, 120, 100, 100, 100, 90 changes 3 to 5", [] (EditFixture& e)
            {
                auto& f = static_cast<WorkedExamples&> (e);
                f.makeScore (6, 1);
                const int tempos[] { 120, 120, 100, 100, 100, 90 };

                for (int n = 1; n <= 6; ++n)
                    f.doc->getSongManager()->setTempo (f.header (n), tempos[n - 1]);

                f.place (1, 3, 0);
                ASSERT_TRUE (f.run (ChangeTempoAction::makeContext (140, 4, -1)));
                const int expected[] { 120, 120, 140, 140, 140, 90 };

                for (int n = 1; n <= 6; ++n)
                    EXPECT_EQ (f.header (n).getTempoValue(), expected[n - 1]) << n;
            } },
            { "ending 2 at measure 9 after an unclosed ending 1 closes measure 8; playback 1..8, 1..7, 9", [] (EditFixture& e)
            {
                auto& f = static_cast<WorkedExamples&> (e);
                f.makeScore (9, 1);
                f.place (1, 1, 0);
                ASSERT_TRUE (f.run (ChangeOpenRepeatAction::makeContext (-1)));
                f.place (1, 8, 0);
                ASSERT_TRUE (f.run (ChangeAltRepeatAction::makeContext (1, -1)));
                f.place (1, 9, 0);
                ASSERT_TRUE (f.run (ChangeAltRepeatAction::makeContext (2, -1)));
                EXPECT_EQ (f.header (8).getCloseRepeat(), 1);

                auto& song = *f.doc->getSong();
                song.rebuildPlaybackMap();
                std::vector<int> played;

                for (int i = 0; i < song.getPlayedMeasureCount (true); ++i)
                    played.push_back (song.getPlayedMeasure (i, true)->measureNumber);

                EXPECT_EQ (played, (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 9 }));
            } },
            { "special paste of 3 copies of 2 measures inserts 6", [] (EditFixture& e)
            {
                auto& f = static_cast<WorkedExamples&> (e);
                f.doc->selectMeasures ({ f.measure (1, 1), f.measure (1, 2) });
                ASSERT_TRUE (f.run (CopyAction::makeContext (true)));
                f.place (1, 3, 0);
                ASSERT_TRUE (f.run (PasteSpecialAction::makeContext (3, false)));
                EXPECT_EQ (f.doc->getSong()->countMeasureHeaders(), 10);
            } },
        };

        for (auto& example : examples)
        {
            SCOPED_TRACE (example.name);
            WorkedExamples fixture;
            example.run (fixture);
        }
    }
}
