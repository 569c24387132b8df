#include "commands/edit/EditFixture.h"

#include "commands/edit/CopyAction.h"
#include "commands/edit/CutAction.h"
#include "commands/edit/MeasureTransferable.h"
#include "commands/edit/PasteAction.h"
#include "commands/edit/PasteSpecialAction.h"
#include "commands/edit/SelectAllAction.h"
#include "score/doc/Caret.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"

namespace pvl::test
{
    class ClipboardCommands : public EditFixture
    {
    protected:
        int numMeasures()       { return doc->getSong()->countMeasureHeaders(); }

        /** The fret of the first note of the track's measure: makeSong writes the measure's
            number there. */
        int firstFret (int trackNumber, int measureNumber)
        {
            auto b = beat (trackNumber, measureNumber, 0);
            return b == nullptr || b->getVoice()->getNumNotes() == 0 ? -1 : b->getVoice()->getNotes()[0]->getFret();
        }

        void select (int trackNumber, int first, int last)
        {
            std::vector<std::shared_ptr<Measure>> measures;

            for (int n = first; n <= last; ++n)
                measures.push_back (measure (trackNumber, n));

            doc->selectMeasures (measures);
        }
    };

    TEST_F (ClipboardCommands, PasteIsEnabledOnlyAfterACopyInThatDocument)
    {
        EXPECT_FALSE (manager->isActionEnabled (PasteAction::actionId));
        expectRefused (PasteAction::makeContext (false));
        place (1, 2, 0);
        ASSERT_TRUE (run (CopyAction::makeContext (false)));
        EXPECT_EQ (historySize(), 0);
        EXPECT_TRUE (manager->isActionEnabled (PasteAction::actionId));

        TestDoc other;
        EXPECT_EQ (other.getMeasureClipboard(), nullptr);
    }

    // Special paste of 3 copies of a 2-measure clipboard inserts 6 measures, the pair repeated.
    TEST_F (ClipboardCommands, SpecialPasteRepeatsTheMeasures)
    {
        makeScore (6, 2);
        select (1, 2, 3);
        ASSERT_TRUE (run (CopyAction::makeContext (true)));
        place (1, 5, 0);
        runAndCheckUndo (PasteSpecialAction::makeContext (3, false));
        EXPECT_EQ (numMeasures(), 12);

        const int expected[] { 1, 2, 3, 4, 2, 3, 2, 3, 2, 3, 5, 6 };

        for (int n = 1; n <= 12; ++n)
        {
            EXPECT_EQ (firstFret (1, n), expected[n - 1]) << n;
            EXPECT_EQ (firstFret (2, n), expected[n - 1]) << n;
        }
    }

    TEST_F (ClipboardCommands, OneTrackPastesIntoTheCaretTrack)
    {
        makeScore (4, 2);
        place (1, 1, 0);
        ASSERT_TRUE (run (CopyAction::makeContext (false)));
        place (2, 3, 0);
        runAndCheckUndo (PasteAction::makeContext (false));
        EXPECT_EQ (numMeasures(), 5);
        EXPECT_EQ (firstFret (2, 3), 1);
        EXPECT_EQ (measure (1, 3)->getNumBeats(), 0);       // the other track gets an empty measure
        EXPECT_EQ (firstFret (2, 4), 3);
    }

    TEST_F (ClipboardCommands, ReplaceNearTheEndGrowsTheSong)
    {
        makeScore (6, 1);
        select (1, 1, 2);
        ASSERT_TRUE (run (CopyAction::makeContext (false)));
        place (1, 5, 0);
        runAndCheckUndo (PasteSpecialAction::makeContext (3, true));
        EXPECT_EQ (numMeasures(), 10);

        const int expected[] { 1, 2, 3, 4, 1, 2, 1, 2, 1, 2 };

        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ (firstFret (1, n), expected[n - 1]) << n;

        ASSERT_TRUE (undo());
        EXPECT_EQ (numMeasures(), 6);
    }

    TEST_F (ClipboardCommands, CutEmptiesOrRemoves)
    {
        makeScore (5, 2);
        place (1, 2, 0);
        runAndCheckUndo (CutAction::makeContext (false));
        EXPECT_EQ (numMeasures(), 5);
        EXPECT_EQ (measure (1, 2)->getNumBeats(), 0);
        EXPECT_EQ (measure (2, 2)->getNumBeats(), 4);
        expectRefused (CutAction::makeContext (false));       // already empty

        place (1, 3, 0);
        runAndCheckUndo (CutAction::makeContext (true));
        EXPECT_EQ (numMeasures(), 4);

        // Paste right after the cut puts the measure back.
        runAndCheckUndo (PasteAction::makeContext (false));
        EXPECT_EQ (numMeasures(), 5);
        EXPECT_EQ (firstFret (2, 3), 3);

        // Every measure cut from every track: the first stays, emptied.
        doc->selectAll();
        runAndCheckUndo (CutAction::makeContext (true));
        EXPECT_EQ (numMeasures(), 1);
        EXPECT_EQ (measure (1, 1)->getNumBeats(), 0);
    }

    TEST_F (ClipboardCommands, SelectAllKeepsItsSelection)
    {
        ASSERT_TRUE (run (SelectAllAction::makeContext()));
        EXPECT_EQ (doc->getSelection().size(), 8u);
        EXPECT_EQ (historySize(), 0);
    }
}
