#include "CommandTestSupport.h"
#include "SongFingerprint.h"

#include "commands/undo/UndoableChangeAltRepeat.h"
#include "commands/undo/UndoableChangeClef.h"
#include "commands/undo/UndoableChangeCloseRepeat.h"
#include "commands/undo/UndoableChangeKeySignature.h"
#include "commands/undo/UndoableChangeMarker.h"
#include "commands/undo/UndoableChangeOpenRepeat.h"
#include "commands/undo/UndoableChangeTempo.h"
#include "commands/undo/UndoableChangeTimeSignature.h"
#include "commands/undo/UndoableChangeTripletFeel.h"
#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Beat.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/TimeSignature.h"
#include "score/model/Voice.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    struct MeasureValueUndoTest : public ::testing::Test
    {
        MeasureValueUndoTest()
        {
            doc->setSong (makeSong (*doc->getSongManager(), 10, 2));
        }

        Song& song()                    { return *doc->getSong(); }
        SongManager& manager()          { return *doc->getSongManager(); }
        juce::String print()            { return fingerprint (song()); }

        ScoreTrack& track (int number)
        {
            return static_cast<ScoreTrack&> (*song().getTrackByNumber (number));
        }

        Measure& measure (int trackNumber, int measureNumber)
        {
            return *track (trackNumber).getMeasure (measureNumber - 1);
        }

        /** The measures first..last of the listed tracks. */
        std::shared_ptr<SongSegment> selection (int first, int last, std::initializer_list<int> tracks)
        {
            auto segment = std::make_shared<SongSegment>();

            for (int t : tracks)
                for (int n = first; n <= last; ++n)
                    segment->addMeasure (track (t).getMeasure (n - 1));

            return segment;
        }

        std::vector<int> clefs (int trackNumber)
        {
            std::vector<int> result;

            for (auto& m : track (trackNumber).getMeasures())
                result.push_back (m->getClef());

            return result;
        }

        std::shared_ptr<TestDoc> doc = std::make_shared<TestDoc>();
    };

    TEST_F (MeasureValueUndoTest, ClefWithoutSelectionRunsToTheNextChange)
    {
        for (int n = 5; n <= 9; ++n)
            measure (1, n).setClef (Measure::trebleClef);

        measure (1, 10).setClef (Measure::bassClef);
        const auto before = clefs (1);

        UndoableChangeClef record (*doc, Measure::altoClef);
        record.collect (*selection (5, 5, { 1 }), true);
        record.applyNewValue();
        record.storeCaretAfter();

        ASSERT_EQ (record.getOldValues().size(), 1u);
        EXPECT_EQ (record.getOldValues()[0]->values.size(), 5u);
        EXPECT_EQ (clefs (1), (std::vector<int> { 1, 1, 1, 1, 4, 4, 4, 4, 4, 2 }));

        record.undo();
        EXPECT_EQ (clefs (1), before);
        record.redo();
        EXPECT_EQ (clefs (1)[8], Measure::altoClef);
    }

    TEST_F (MeasureValueUndoTest, ClefWithSelectionTakesExactlyTheSelectedMeasures)
    {
        UndoableChangeClef record (*doc, Measure::tenorClef);
        record.collect (*selection (5, 7, { 2, 1 }), false);

        ASSERT_EQ (record.getOldValues().size(), 2u);
        EXPECT_EQ (record.getOldValues()[0]->trackNumber, 1);
        EXPECT_EQ (record.getOldValues()[1]->trackNumber, 2);

        record.applyNewValue();
        const std::vector<int> expected { 1, 1, 1, 1, 3, 3, 3, 1, 1, 1 };
        EXPECT_EQ (clefs (1), expected);
        EXPECT_EQ (clefs (2), expected);

        record.undo();
        EXPECT_EQ (clefs (1), std::vector<int> (10, 1));
        EXPECT_EQ (clefs (2), std::vector<int> (10, 1));
    }

    // The old values are kept whole: undoing a change away from a minor key gives the minor
    // key back.
    TEST_F (MeasureValueUndoTest, KeySignatureUndoKeepsMinorKeys)
    {
        const int eMinor = 1 | Measure::minorKeyFlag;

        for (int n = 1; n <= 10; ++n)
            measure (1, n).setKeySignature (eMinor);

        UndoableChangeKeySignature record (*doc, 2);
        record.collect (*selection (3, 4, { 1 }), false);
        record.applyNewValue();
        EXPECT_EQ (measure (1, 3).getKeySignature(), 2);

        record.undo();
        EXPECT_EQ (measure (1, 3).getKeySignature(), eMinor);
        EXPECT_EQ (measure (1, 4).getKeySignature(), eMinor);
    }

    TEST_F (MeasureValueUndoTest, TripletFeelOfHeaders)
    {
        UndoableChangeTripletFeel record (*doc, MeasureHeader::tripletFeelEighth);
        record.collect (*selection (2, 3, { 1 }), false);
        record.applyNewValue();
        EXPECT_EQ (song().getMeasureHeader (1)->getTripletFeel(), MeasureHeader::tripletFeelEighth);

        record.undo();
        EXPECT_EQ (song().getMeasureHeader (1)->getTripletFeel(), MeasureHeader::noTripletFeel);
        EXPECT_EQ (song().getMeasureHeader (2)->getTripletFeel(), MeasureHeader::noTripletFeel);
    }

    TEST_F (MeasureValueUndoTest, TimeSignatureChangeAndUndoKeepTheObjects)
    {
        manager().setMarker (&song(), 6, "A", "Solo", 0xff102030);
        const auto before = print();
        const auto trackObject = song().getScoreTracks()[0];
        const auto headerObject = song().getMeasureHeader (5);

        UndoableChangeTimeSignature record (*doc, 3, 4);
        record.collect (*selection (2, 2, { 1, 2 }), false);
        record.applyNewValue();
        record.storeCaretAfter();

        EXPECT_EQ (song().getMeasureHeader (1)->getNumerator(), 3);
        EXPECT_EQ (song().getMeasureHeader (2)->getNumerator(), 4);
        EXPECT_EQ (song().getMeasureHeader (2)->getStart(), 960 + 3840 + 2880);
        const auto after = print();

        record.undo();
        EXPECT_EQ (print(), before);
        EXPECT_EQ (song().getScoreTracks()[0], trackObject);
        EXPECT_EQ (song().getMeasureHeader (5), headerObject);
        EXPECT_EQ (song().getMeasureHeader (5)->getMarker()->getText(), "Solo");

        record.redo();
        EXPECT_EQ (print(), after);
        record.undo();
        EXPECT_EQ (print(), before);
    }

    // 4/4 to 3/4 only moves the quarter notes: undo gives the same beat objects back to their
    // measures, and finds them by place when undoing a later edit put equal copies in their
    // stead. 4/4 to 3/8 cuts them at barlines: undo puts the kept copy back. Either way redo and
    // undo walk between the same two states.
    TEST_F (MeasureValueUndoTest, TimeSignatureUndoWhetherBeatsMoveOrGetCut)
    {
        for (const int denominator : { 4, 8 })
        {
            doc->setSong (makeSong (manager(), 10, 2));
            const auto before = print();
            const auto firstBeat = measure (2, 1).getBeats().front();

            UndoableChangeTimeSignature record (*doc, 3, denominator);
            record.collect (*selection (1, 1, { 1, 2 }), true);
            record.applyNewValue();
            record.storeCaretAfter();
            const auto after = print();
            ASSERT_NE (after, before);
            EXPECT_GT (song().countMeasureHeaders(), 10);

            // A later edit of measure 5, undone: the track's beats there are equal copies now,
            // and the objects they replace hold the edit.
            auto later = UndoableMeasureGeneric::create (*doc, track (1).getMeasure (4));

            for (auto& beat : track (1).getMeasure (4)->getBeats())
                for (auto& note : beat->getVoice()->getNotes())
                    note->setFret (note->getFret() + 1);

            later->storeNewState();
            later->undo();
            EXPECT_EQ (print(), after);

            record.undo();
            EXPECT_EQ (print(), before) << "3/" << denominator;
            EXPECT_EQ (song().countMeasureHeaders(), 10);

            if (denominator == 4)
            {
                EXPECT_EQ (measure (2, 1).getBeats().front(), firstBeat);
            }

            record.redo();
            EXPECT_EQ (print(), after) << "3/" << denominator;
            record.undo();
            EXPECT_EQ (print(), before) << "3/" << denominator;
        }
    }

    TEST_F (MeasureValueUndoTest, RepeatsAndEndings)
    {
        auto& header4 = *song().getMeasureHeader (3);

        UndoableChangeOpenRepeat open (*doc, 4);
        header4.setOpenRepeat (true);
        open.undo();
        EXPECT_FALSE (header4.isOpenRepeat());
        open.redo();
        EXPECT_TRUE (header4.isOpenRepeat());

        UndoableChangeCloseRepeat close (*doc, 4, 3);
        header4.setCloseRepeat (3);
        close.undo();
        EXPECT_EQ (header4.getCloseRepeat(), 0);
        close.redo();
        EXPECT_EQ (header4.getCloseRepeat(), 3);

        UndoableChangeAltRepeat endings (*doc, { song().getMeasureHeader (4), song().getMeasureHeader (5) });
        ASSERT_EQ (endings.getBefore().size(), 3u);     // measure 4 comes first
        song().getMeasureHeader (4)->setAlternateEndings (1);
        song().getMeasureHeader (5)->setAlternateEndings (2);
        header4.setCloseRepeat (1);
        endings.storeNewState();

        endings.undo();
        EXPECT_EQ (header4.getCloseRepeat(), 3);
        EXPECT_EQ (song().getMeasureHeader (4)->getAlternateEndings(), 0);
        endings.redo();
        EXPECT_EQ (header4.getCloseRepeat(), 1);
        EXPECT_EQ (song().getMeasureHeader (5)->getAlternateEndings(), 2);
    }

    TEST_F (MeasureValueUndoTest, MarkersSetChangedAndRemoved)
    {
        UndoableChangeMarker added (*doc, 3);
        manager().setMarker (&song(), 3, "A", "Bridge", 0xff223344);
        added.storeNewState();

        UndoableChangeMarker changed (*doc, 3);
        manager().setMarker (&song(), 3, "B", "Bridge 2", 0xff223344);
        changed.storeNewState();

        changed.undo();
        EXPECT_EQ (song().getMeasureHeader (2)->getMarker()->getText(), "Bridge");
        added.undo();
        EXPECT_FALSE (song().getMeasureHeader (2)->hasMarker());
        added.redo();
        changed.redo();
        EXPECT_EQ (song().getMeasureHeader (2)->getMarker()->getLetter(), "B");
    }

    TEST_F (MeasureValueUndoTest, TemposAreWrittenBackOnlyToTheSameNumberOfMeasures)
    {
        UndoableChangeTempo record (*doc);
        manager().setTempoAll (&song(), 90);
        record.storeNewState();

        record.undo();
        EXPECT_EQ (song().getMeasureHeader (9)->getTempoValue(), 120);
        record.redo();
        EXPECT_EQ (song().getMeasureHeader (0)->getTempoValue(), 90);

        manager().appendMeasure (&song());
        record.undo();
        EXPECT_EQ (song().getMeasureHeader (0)->getTempoValue(), 90);
        EXPECT_EQ (record.getState(), UndoableEdit::undone);
    }
}
