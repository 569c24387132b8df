#include "CommandTestSupport.h"
#include "SongFingerprint.h"

#include "commands/undo/UndoableTrackAdd.h"
#include "commands/undo/UndoableTrackGeneric.h"
#include "commands/undo/UndoableTrackInfo.h"
#include "commands/undo/UndoableTrackRemove.h"
#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/layout/TrackManager.h"
#include "score/model/Measure.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    struct TrackUndoTest : public ::testing::Test
    {
        TrackUndoTest()
        {
            doc->setSong (makeSong (*doc->getSongManager(), 4, 3));
        }

        Song& song()                    { return *doc->getSong(); }
        SongManager& manager()          { return *doc->getSongManager(); }

        std::vector<int> trackNumbers()
        {
            std::vector<int> numbers;

            for (auto& t : song().getScoreTracks())
                numbers.push_back (t->getNumber());

            return numbers;
        }

        std::shared_ptr<TestDoc> doc = std::make_shared<TestDoc>();
    };

    TEST_F (TrackUndoTest, RemovedTrackComesBackAsAFreshCopyAtItsPlace)
    {
        const auto before = fingerprint (song());
        auto second = song().getScoreTracks()[1];

        UndoableTrackRemove record (*doc, second);
        manager().removeScoreTrack (&song(), 2);
        record.storeCaretAfter();
        EXPECT_EQ (trackNumbers(), (std::vector<int> { 1, 3 }));

        record.undo();
        EXPECT_EQ (trackNumbers(), (std::vector<int> { 1, 2, 3 }));
        EXPECT_EQ (fingerprint (song()), before);
        const auto firstReturn = song().getScoreTracks()[1];
        EXPECT_NE (firstReturn, second);
        EXPECT_NE (firstReturn, record.getTrackCopy());

        record.redo();
        EXPECT_EQ (trackNumbers(), (std::vector<int> { 1, 3 }));
        record.undo();
        EXPECT_NE (song().getScoreTracks()[1], firstReturn);
        EXPECT_EQ (fingerprint (song()), before);
    }

    TEST_F (TrackUndoTest, AddedTrackIsRemovedByNumberWhereverItStands)
    {
        UndoableTrackAdd record (*doc);
        auto added = manager().createScoreTrack (&song(), 30);
        manager().insertTrack (&song(), added, -1);
        record.storeNewState (added);
        const int number = added->getNumber();
        EXPECT_EQ (record.getTrackIndex(), 3);

        // The user moves the new track to the front.
        song().removeTrack (added);
        song().insertTrack (added, 0);

        record.undo();
        EXPECT_EQ (trackNumbers(), (std::vector<int> { 1, 2, 3 }));
        record.redo();
        EXPECT_EQ (trackNumbers(), (std::vector<int> { 1, 2, 3, number }));
    }

    TEST_F (TrackUndoTest, WholeTrackUndoFitsTheSongToTheCopy)
    {
        auto& track = static_cast<ScoreTrack&> (*song().getTrackByNumber (2));
        UndoableTrackGeneric record (*doc, 2);
        manager().getTrackManager().transposeTrack (track, 2, false, false);
        track.getMeasure (0)->setClef (Measure::bassClef);
        record.storeNewState();

        manager().appendMeasure (&song());
        manager().appendMeasure (&song());
        record.undo();

        EXPECT_EQ (song().countMeasureHeaders(), 4);
        EXPECT_EQ (track.getMeasure (0)->getClef(), Measure::trebleClef);
        EXPECT_EQ (song().getTrackByNumber (2).get(), &track);

        record.redo();
        EXPECT_EQ (track.getMeasure (0)->getClef(), Measure::bassClef);
    }

    TEST_F (TrackUndoTest, TrackPropertiesAndMissingTracks)
    {
        auto& track = static_cast<ScoreTrack&> (*song().getTrackByNumber (1));
        const auto oldName = track.getName();
        const auto oldColour = track.getColour();

        UndoableTrackInfo record (*doc, 1);
        manager().getTrackManager().setTrackInfo (track, "Lead", 30, 0xff00ff00, 2);
        record.storeNewState();

        record.undo();
        EXPECT_EQ (track.getName(), oldName);
        EXPECT_EQ (track.getColour(), oldColour);
        EXPECT_EQ (track.getInstrument(), 25);
        EXPECT_EQ (track.getOffset(), 0);
        record.redo();
        EXPECT_EQ (track.getName(), "Lead");
        EXPECT_EQ (track.getOffset(), 2);

        // With the track gone nothing is written, but the caret still goes back.
        doc->getCaret()->setPosition (2, 960 + 3840, 1, 90);
        UndoableTrackInfo gone (*doc, 3);
        manager().removeScoreTrack (&song(), 3);
        doc->getCaret()->setPosition (1, 960, 1, 90);
        gone.undo();
        EXPECT_EQ (doc->getCaret()->getTrack()->getNumber(), 2);
        EXPECT_EQ (doc->getCaret()->getTick(), 960 + 3840);
    }
}
