#include "commands/edit/EditFixture.h"

#include "commands/edit/AddMeasureAction.h"
#include "commands/edit/ChangeAltRepeatAction.h"
#include "commands/edit/ChangeClefAction.h"
#include "commands/edit/ChangeCloseRepeatAction.h"
#include "commands/edit/ChangeKeySignAction.h"
#include "commands/edit/ChangeOpenRepeatAction.h"
#include "commands/edit/ChangeTempoAction.h"
#include "commands/edit/ChangeTimeSignatureAction.h"
#include "commands/edit/ChangeTripletFeelAction.h"
#include "commands/edit/ClearMeasureAction.h"
#include "commands/edit/RemoveMeasureAction.h"
#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/PlayedMeasure.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/TimeSignature.h"

namespace pvl::test
{
    namespace
    {
        std::vector<int> playedOrder (Song& song)
        {
            song.rebuildPlaybackMap();
            std::vector<int> order;

            for (int i = 0; i < song.getPlayedMeasureCount (true); ++i)
                order.push_back (song.getPlayedMeasure (i, true)->measureNumber);

            return order;
        }

        std::vector<int> range (int first, int last)
        {
            std::vector<int> numbers;

            for (int n = first; n <= last; ++n)
                numbers.push_back (n);

            return numbers;
        }
    }

    class MeasureCommands : public EditFixture
    {
    protected:
        MeasureHeader& header (int number)      { return *doc->getSong()->getMeasureHeader (number - 1); }
        int numMeasures()                       { return doc->getSong()->countMeasureHeaders(); }

        void select (int trackNumber, int first, int last)
        {
            std::vector<std::shared_ptr<Measure>> measures;

            for (int n = first; n <= last; ++n)
                measures.push_back (measure (trackNumber, n));

            doc->selectMeasures (measures);
        }
    };

    TEST_F (MeasureCommands, AddMeasuresAtEachPosition)
    {
        makeScore (8, 2);
        header (8).setTripletFeel (2);
        doc->getSongManager()->setTempo (header (8), 90);
        place (2, 3, 1);

        runAndCheckUndo (AddMeasureAction::makeContext (3, 3));
        ASSERT_EQ (numMeasures(), 11);

        for (int n = 9; n <= 11; ++n)
        {
            EXPECT_EQ (header (n).getTripletFeel(), 2);
            EXPECT_EQ (header (n).getTempoValue(), 90);
            EXPECT_EQ (header (n).getMarker(), nullptr);
            EXPECT_EQ (measure (1, n)->getNumBeats(), 0);
        }

        EXPECT_EQ (doc->getCaret()->getMeasure()->getHeader()->getNumber(), 9);
        EXPECT_EQ (doc->getCaret()->getTrack()->getNumber(), 2);

        // Undo takes all three away, though each record holds the first number.
        ASSERT_TRUE (undo());
        EXPECT_EQ (numMeasures(), 8);

        place (1, 1, 0);
        const auto oldSecondStart = header (2).getStart();
        runAndCheckUndo (AddMeasureAction::makeContext (1, 1));
        EXPECT_EQ (numMeasures(), 9);
        EXPECT_EQ (measure (1, 1)->getNumBeats(), 0);
        EXPECT_EQ (measure (1, 2)->getNumBeats(), 4);
        EXPECT_EQ (header (3).getStart(), oldSecondStart + header (1).getLength());

        expectRefused (AddMeasureAction::makeContext (4, 1));
        expectRefused (AddMeasureAction::makeContext (2, 0));
    }

    TEST_F (MeasureCommands, ClearAndDelete)
    {
        makeScore (6, 2);
        measure (1, 3)->clearBeats();
        place (1, 3, 0);
        expectRefused (ClearMeasureAction::makeContext (false));      // nothing to clear

        place (1, 2, 0);
        runAndCheckUndo (ClearMeasureAction::makeContext (false));
        EXPECT_EQ (measure (1, 2)->getNumBeats(), 0);
        EXPECT_EQ (measure (2, 2)->getNumBeats(), 4);

        // Deleting the measure under the caret at the end moves the caret back.
        doc->getSongManager()->setMarker (doc->getSong().get(), 5, "A", "Bridge", 0xff0000ff);
        place (1, 6, 0);
        select (1, 5, 6);
        runAndCheckUndo (RemoveMeasureAction::makeContext (false));
        EXPECT_EQ (numMeasures(), 4);
        EXPECT_LE (doc->getCaret()->getMeasure()->getHeader()->getNumber(), 4);

        // Every measure selected: the first stays, cleared in the selected track only.
        doc->clearSelection (false);
        select (1, 1, 4);
        runAndCheckUndo (RemoveMeasureAction::makeContext (false));
        EXPECT_EQ (numMeasures(), 1);
        EXPECT_EQ (measure (1, 1)->getNumBeats(), 0);
        EXPECT_EQ (measure (2, 1)->getNumBeats(), 4);

        // A one-measure song: Delete is disabled, and its context clears the measure.
        doc->clearSelection (false);
        place (2, 1, 0);
        EXPECT_FALSE (manager->isActionEnabled (RemoveMeasureAction::actionId));
        runAndCheckUndo (RemoveMeasureAction::makeContext (false));
        EXPECT_EQ (numMeasures(), 1);
        EXPECT_EQ (measure (2, 1)->getNumBeats(), 0);
    }

    TEST_F (MeasureCommands, TimeSignatureRunsToTheNextChangeAndUndoesInPlace)
    {
        makeScore (12, 2);
        place (1, 9, 0);
        ASSERT_TRUE (run (ChangeTimeSignatureAction::makeContext (3, 4)));
        place (1, 5, 0);
        const auto audio = doc->getSong()->getAudioTracks().front();
        const auto firstTrack = track (1);

        runAndCheckUndo (ChangeTimeSignatureAction::makeContext (6, 8));

        for (int n = 1; n <= 12; ++n)
        {
            const int expected = n < 5 ? 4 : (n < 9 ? 6 : 3);
            EXPECT_EQ (header (n).getNumerator(), expected) << "measure " << n;

            if (n > 1)
            {
                EXPECT_EQ (header (n).getStart(), header (n - 1).getStart() + header (n - 1).getLength());
            }
        }

        ASSERT_TRUE (undo());
        EXPECT_EQ (doc->getSong()->getAudioTracks().front(), audio);     // nothing replaced
        EXPECT_EQ (track (1), firstTrack);
    }

    TEST_F (MeasureCommands, OutOfRangeValuesAreRefusedOrHeld)
    {
        place (1, 2, 0);

        for (auto [n, d] : std::vector<std::pair<int, int>> { { 0, 4 }, { 33, 4 }, { -1, 4 }, { 4, 3 }, { 4, 0 }, { 4, 64 } })
        {
            SCOPED_TRACE (juce::String (n) + "/" + juce::String (d));
            expectRefused (ChangeTimeSignatureAction::makeContext (n, d));
        }

        for (int key : { 15, 0x1f, -1, 99 })
            expectRefused (ChangeKeySignAction::makeContext (key, -1, -1));

        for (auto [given, stored] : std::vector<std::pair<int, int>> { { 400, 320 }, { 10, 32 } })
        {
            ASSERT_TRUE (run (ChangeTempoAction::makeContext (given, 5, 2)));
            EXPECT_EQ (header (2).getTempoValue(), stored);
        }

        for (auto [given, stored] : std::vector<std::pair<int, int>> { { 0, 1 }, { -2, 1 }, { 9, 5 }, { 3, 3 } })
        {
            makeScore (4, 2);
            place (1, 1, 0);
            const bool ran = run (ChangeClefAction::makeContext (given));
            EXPECT_TRUE (ran || stored == 1);
            EXPECT_EQ (measure (1, 1)->getClef(), stored);
        }

        expectRefused (ChangeTempoAction::makeContext (120, 0, 2));
        expectRefused (ChangeTempoAction::makeContext (120, 2, 99));
        expectRefused (ChangeTempoAction::makeContext (120, 7, 2));
    }

    // Tempos 120, 120, 100, 100, 100, 90: each option at measure 3 sets 140 on these headers.
    TEST_F (MeasureCommands, TempoApplyOptions)
    {
        const std::vector<std::pair<int, std::vector<int>>> cases {
            { 1, { 120, 120, 140, 140, 100, 90 } },      // the selection: measures 3 and 4
            { 2, { 140, 140, 140, 140, 140, 140 } },
            { 3, { 120, 120, 140, 140, 140, 140 } },
            { 4, { 120, 120, 140, 140, 140, 90 } },
            { 5, { 120, 120, 140, 100, 100, 90 } },
        };

        for (auto& [option, expected] : cases)
        {
            SCOPED_TRACE (option);
            makeScore (6, 1);
            const int tempos[] { 120, 120, 100, 100, 100, 90 };

            for (int n = 1; n <= 6; ++n)
                doc->getSongManager()->setTempo (header (n), tempos[n - 1]);

            if (option == 1)
                select (1, 3, 4);

            place (1, 3, 0);
            runAndCheckUndo (ChangeTempoAction::makeContext (140, option, -1));

            for (int n = 1; n <= 6; ++n)
                EXPECT_EQ (header (n).getTempoValue(), expected[(size_t) n - 1]) << "measure " << n;
        }
    }

    TEST_F (MeasureCommands, TripletFeelOverASelection)
    {
        makeScore (8, 2);
        header (4).setTripletFeel (3);
        select (2, 3, 6);
        runAndCheckUndo (ChangeTripletFeelAction::makeContext (2, -1));

        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ (header (n).getTripletFeel(), n >= 3 && n <= 6 ? 2 : 1) << n;

        doc->clearSelection (false);
        place (1, 1, 0);
        ASSERT_TRUE (run (ChangeTripletFeelAction::makeContext (7, -1)));
        EXPECT_EQ (header (1).getTripletFeel(), 3);
    }

    TEST_F (MeasureCommands, ClefAndKeyRunsStopAtTheNextValue)
    {
        makeScore (12, 2);
        measure (1, 10)->setClef (Measure::altoClef);
        place (1, 4, 0);
        runAndCheckUndo (ChangeClefAction::makeContext (Measure::bassClef));

        for (int n = 1; n <= 12; ++n)
        {
            EXPECT_EQ (measure (1, n)->getClef(), n >= 4 && n <= 9 ? 2 : (n == 10 ? 4 : 1)) << n;
            EXPECT_EQ (measure (2, n)->getClef(), 1);
        }

        // D set in a measure in A minor reaches the following measures in C.
        measure (1, 2)->setKeySignature (0 | Measure::minorKeyFlag);
        measure (1, 6)->setKeySignature (8);
        place (1, 2, 0);
        runAndCheckUndo (ChangeKeySignAction::makeContext (2, -1, -1));

        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ (measure (1, n)->getKeySignature(), n == 1 || n == 7 ? 0 : (n < 6 ? 2 : 8)) << n;

        runAndCheckUndo (ChangeKeySignAction::makeContext (9 | Measure::minorKeyFlag, -1, -1));
        EXPECT_EQ (measure (1, 2)->getKeySignature(), 9 | Measure::minorKeyFlag);

        track (1)->setInstrument (0);
        EXPECT_FALSE (manager->isActionEnabled (ChangeClefAction::actionId));
        EXPECT_FALSE (manager->isActionEnabled (ChangeKeySignAction::actionId));
    }

    TEST_F (MeasureCommands, RepeatsAndEndings)
    {
        makeScore (10, 1);

        // "[" twice: set, then removed; two history entries.
        place (1, 1, 0);
        runAndCheckUndo (ChangeOpenRepeatAction::makeContext (-1));
        EXPECT_TRUE (header (1).isOpenRepeat());
        runAndCheckUndo (ChangeOpenRepeatAction::makeContext (-1));
        EXPECT_FALSE (header (1).isOpenRepeat());
        EXPECT_EQ (historySize(), 2);

        ASSERT_TRUE (run (ChangeOpenRepeatAction::makeContext (-1)));
        place (1, 8, 0);
        ASSERT_TRUE (run (ChangeAltRepeatAction::makeContext (1, -1)));
        EXPECT_EQ (header (8).getCloseRepeat(), 0);

        // Ending 2 at measure 9 closes the unclosed ending 1 at measure 8.
        place (1, 9, 0);
        runAndCheckUndo (ChangeAltRepeatAction::makeContext (2, -1));
        EXPECT_EQ (header (9).getAlternateEndings(), 2);
        EXPECT_EQ (header (8).getCloseRepeat(), 1);

        std::vector<int> expected = range (1, 8);
        for (int n : range (1, 7)) expected.push_back (n);
        expected.push_back (9);
        expected.push_back (10);
        EXPECT_EQ (playedOrder (*doc->getSong()), expected);

        // The closing count in place is refused; a new one is recorded.
        place (1, 8, 0);
        expectRefused (ChangeCloseRepeatAction::makeContext (1, -1));
        runAndCheckUndo (ChangeCloseRepeatAction::makeContext (2, -1));
        EXPECT_EQ (header (8).getCloseRepeat(), 2);
    }

    TEST_F (MeasureCommands, EndingsOverASelectionStopAtAClosingRepeat)
    {
        makeScore (10, 1);
        header (6).setCloseRepeat (1);
        select (1, 5, 8);
        runAndCheckUndo (ChangeAltRepeatAction::makeContext (1, -1));

        for (int n = 4; n <= 9; ++n)
            EXPECT_EQ (header (n).getAlternateEndings(), n == 5 || n == 6 ? 1 : 0) << n;

        // Every selected header already has the mask... after setting them all.
        doc->clearSelection (false);
        select (1, 2, 3);
        ASSERT_TRUE (run (ChangeAltRepeatAction::makeContext (5, -1)));
        select (1, 2, 3);
        expectRefused (ChangeAltRepeatAction::makeContext (5, -1));
    }
}
