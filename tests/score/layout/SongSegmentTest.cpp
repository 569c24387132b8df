#include "LayoutTestUtils.h"

#include "score/layout/SongSegment.h"
#include "score/layout/SongSegmentHelper.h"
#include "score/model/Tempo.h"
#include "score/model/TrackSegment.h"

using namespace pvl;
using namespace pvl::test;

namespace pvl::test
{
    /** Three tracks over five 4/4 measures; measure n of track t holds one whole note at fret
        10 t + n, so every measure can be recognised after a move. */
    struct SegmentEdits : public ::testing::Test, public EditFixture
    {
        SegmentEdits() : helper (manager)
        {
            for (int t = 0; t < 3; ++t)
                addTrack();

            addMeasures (5);

            for (int t = 0; t < 3; ++t)
                for (int n = 1; n <= 5; ++n)
                    addBeat (measure (n, t), 0, whole(), { { 10 * (t + 1) + n, 1 } });
        }

        /** The fret of each measure's note in a track, 0 for a measure without one. */
        std::vector<int> frets (int trackIndex)
        {
            std::vector<int> result;

            for (auto& m : track (trackIndex).getMeasures())
            {
                int fret = 0;

                for (auto& beat : m->getBeats())
                    if (beat->getVoice()->getNumNotes() > 0)
                        fret = beat->getVoice()->getNotes().front()->getFret();

                result.push_back (fret);
            }

            return result;
        }

        static std::vector<int> numbersOf (const SongSegment& segment)
        {
            std::vector<int> result;

            for (auto& h : segment.headers)
                result.push_back (h->getNumber());

            return result;
        }

        SongSegmentHelper helper;
    };
}

TEST_F (SegmentEdits, ASelectionIsKeptInNumberOrder)
{
    SongSegment selection;
    selection.addMeasures ({ track (0).getMeasure (4), track (1).getMeasure (2), track (0).getMeasure (2),
                             track (1).getMeasure (3), track (0).getMeasure (3), track (1).getMeasure (4) });

    EXPECT_EQ (numbersOf (selection), (std::vector<int> { 3, 4, 5 }));
    ASSERT_EQ (selection.trackSegments.size(), 2u);
    EXPECT_EQ (selection.trackSegments[0]->getMeasures(),
               (SongSegment::MeasureList { track (0).getMeasure (2), track (0).getMeasure (3), track (0).getMeasure (4) }));

    selection.addMeasure (track (0).getMeasure (3));
    EXPECT_EQ (selection.headers.size(), 3u);
    EXPECT_EQ (selection.trackSegments[0]->getMeasures().size(), 3u);
    EXPECT_EQ (selection.getNumberRange(), std::make_pair (3, 5));
    EXPECT_FALSE (selection.coversAllTracks());

    selection.completeTracks();
    EXPECT_TRUE (selection.coversAllTracks());
    ASSERT_NE (selection.findTrackSegment (3), nullptr);
    EXPECT_EQ (selection.findTrackSegment (3)->getMeasures().front(), track (2).getMeasure (2));

    auto part = selection.subSegment (4, 4);
    EXPECT_EQ (numbersOf (*part), (std::vector<int> { 4 }));
    EXPECT_EQ (part->trackSegments.size(), 3u);

    EXPECT_EQ (SongSegment().getNumberRange(), std::make_pair (0, 0));
}

TEST_F (SegmentEdits, ACopiedRangeIsDetachedFromTheSong)
{
    auto segment = helper.createSegment (song.get(), 6, 4, nullptr);

    EXPECT_EQ (numbersOf (*segment), (std::vector<int> { 4, 5 }));
    ASSERT_EQ (segment->trackSegments.size(), 3u);
    auto& copied = segment->trackSegments[1]->getMeasures();
    ASSERT_EQ (copied.size(), 2u);
    EXPECT_NE (copied[0], track (1).getMeasure (3));
    EXPECT_EQ (copied[0]->getHeader(), segment->headers[0]);
    EXPECT_EQ (describe (copied[1].get()), "0:3840[25/1]");
    EXPECT_FALSE (segment->coversAllTracks());

    auto one = helper.copyRange (song.get(), 2, 2, &track (2));
    ASSERT_EQ (one->trackSegments.size(), 1u);
    EXPECT_EQ (one->trackSegments[0]->getTrackNumber(), 3);
}

TEST_F (SegmentEdits, ARepeatedSegmentIsLaidEndToEnd)
{
    for (int n : { 2, 3 })
        manager->applyTimeSignature (song.get(), *song->getMeasureHeader (n - 1), *factory->createTimeSignature (3, 4));

    auto segment = helper.createSegment (song.get(), 2, 3, &track (0));
    auto repeated = helper.repeatSegment (*segment, 3);

    EXPECT_EQ (numbersOf (*repeated), (std::vector<int> { 2, 3, 4, 5, 6, 7 }));

    for (size_t i = 1; i < repeated->headers.size(); ++i)
        EXPECT_EQ (repeated->headers[i]->getStart() - repeated->headers[i - 1]->getStart(), 2880);

    auto& measures = repeated->trackSegments[0]->getMeasures();
    ASSERT_EQ (measures.size(), 6u);

    for (size_t i = 0; i < measures.size(); ++i)
    {
        EXPECT_EQ (measures[i]->getHeader(), repeated->headers[i]);
        EXPECT_EQ (measures[i]->getBeats().front()->getStart(), repeated->headers[i]->getStart());
    }
}

TEST_F (SegmentEdits, InsertedMeasuresPushTheSongOn)
{
    auto segment = helper.createSegment (song.get(), 4, 5, &track (0));
    const auto span = 2 * 3840;
    measure (1, 1)->setClef (Measure::bassClef);

    helper.insertSegment (song.get(), *segment, 1, 960 - segment->headers.front()->getStart(), 0);

    EXPECT_EQ (song->countMeasureHeaders(), 7);
    EXPECT_EQ (frets (0), (std::vector<int> { 14, 15, 11, 12, 13, 14, 15 }));
    EXPECT_EQ (frets (1), (std::vector<int> { 0, 0, 21, 22, 23, 24, 25 }));
    EXPECT_EQ (measure (1, 1)->getClef(), Measure::bassClef);
    EXPECT_EQ (measure (3, 1)->getBeats().front()->getStart(), 960 + span);
    expectSound();
}

TEST_F (SegmentEdits, PastingIntoOneTrackLeavesTheHeadersAlone)
{
    song->getMeasureHeader (0)->getTimeSignature().setNumerator (3);
    manager->relayMeasureHeaders (song.get());
    manager->removeMeasureByNumber (song.get(), 4);    // the relaid music spilled over into a sixth measure

    auto segment = helper.createSegment (song.get(), 4, 4, &track (0));
    segment->headers.front()->getTempo().setValue (60);
    const auto offset = song->getMeasureHeader (1)->getStart() - segment->headers.front()->getStart();

    helper.pasteOver (song.get(), *segment, offset, 2);

    EXPECT_EQ (frets (1)[1], frets (0)[3]);
    EXPECT_EQ (frets (0)[1], 12);
    EXPECT_EQ (frets (2)[1], 32);
    EXPECT_EQ (song->getMeasureHeader (1)->getTempoValue(), 120);
    expectSound();
}

TEST_F (SegmentEdits, PastingIntoEveryTrackCopiesTheHeaders)
{
    manager->applyTimeSignature (song.get(), *song->getMeasureHeader (4), *factory->createTimeSignature (3, 4));
    manager->removeMeasureByNumber (song.get(), 6);
    auto segment = helper.createSegment (song.get(), 5, 5, nullptr);
    segment->headers.front()->getTempo().setValue (60);
    const auto offset = song->getMeasureHeader (1)->getStart() - segment->headers.front()->getStart();

    helper.pasteSegment (song.get(), *segment, offset, 0);

    EXPECT_EQ (song->getMeasureHeader (1)->getNumerator(), 3);
    EXPECT_EQ (song->getMeasureHeader (1)->getTempoValue(), 60);
    EXPECT_EQ (song->getMeasureHeader (2)->getStart(), 960 + 3840 + 2880);
    EXPECT_EQ (frets (2), (std::vector<int> { 31, 35, 33, 34, 35 }));
    EXPECT_EQ (measure (3, 2)->getBeats().front()->getStart(), 960 + 3840 + 2880);
    expectSound();
}
