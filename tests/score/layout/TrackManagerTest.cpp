#include "LayoutTestUtils.h"

#include "score/model/InstrString.h"

using namespace pvl;
using namespace pvl::test;

namespace pvl::test
{
    /** A guitar track over four 4/4 measures. */
    struct TrackEdits : public ::testing::Test, public EditFixture
    {
        TrackEdits()
        {
            addTrack();
            addMeasures (4);
        }

        juce::int64 startOf (int number)    { return measure (number)->getHeader()->getStart(); }
    };
}

TEST_F (TrackEdits, MeasuresAreFoundByTickAndNumber)
{
    EXPECT_EQ (track().getMeasureAtTick (startOf (2)).get(), measure (2));
    EXPECT_EQ (track().getMeasureAtTick (startOf (2) - 1).get(), measure (1));
    EXPECT_EQ (track().getMeasureAtTick (959), nullptr);
    EXPECT_EQ (track().getFirstMeasure().get(), measure (1));
    EXPECT_EQ (tracks().findMeasure (track(), 3).get(), measure (3));
    EXPECT_EQ (tracks().getPreviousMeasure (*measure (3)).get(), measure (2));
    EXPECT_EQ (tracks().getNextMeasure (*measure (4)), nullptr);
    EXPECT_TRUE (tracks().isLastMeasure (*measure (4)));
    EXPECT_TRUE (tracks().isFirstMeasure (*measure (1)));

    std::shared_ptr<Measure> previous, next;
    tracks().getNeighbourMeasures (measure (1), previous, next);
    EXPECT_EQ (previous, nullptr);
    EXPECT_EQ (next.get(), measure (2));
}

TEST_F (TrackEdits, ClefsChangeFromAMeasureOnward)
{
    track().setClefFrom (*measure (3), Measure::bassClef, true);
    track().setClefFrom (*measure (1), Measure::altoClef, false);

    std::vector<int> clefs;

    for (auto& m : track().getMeasures())
        clefs.push_back (m->getClef());

    EXPECT_EQ (clefs, (std::vector<int> { Measure::altoClef, Measure::trebleClef, Measure::bassClef, Measure::bassClef }));
}

TEST_F (TrackEdits, NewMeasuresTakeClefAndKeyWithoutTheMeasureFlag)
{
    measure (4)->setClef (Measure::bassClef);
    measure (4)->setKeySignature (3 | Measure::minorKeyFlag);

    auto header = factory->createMeasureHeader();
    auto appended = tracks().appendMeasureTo (track(), header);

    EXPECT_EQ (appended->getClef(), Measure::bassClef);
    EXPECT_EQ (appended->getKeySignature(), 3);
    EXPECT_EQ (appended->getTrack(), &track());
}

TEST_F (TrackEdits, FewerStringsDropTheNotesOnTheLostOnes)
{
    addBeat (measure (1), 0, whole(), { { 1, 1 }, { 2, 5 }, { 3, 6 } });
    addBeat (measure (3), 0, whole(), { { 4, 6 } });

    SongManager::StringList six (track().getStrings());
    SongManager::StringList four (six.begin(), six.begin() + 4);

    tracks().setStrings (track(), four);
    EXPECT_EQ (track().getNumStrings(), 4);
    EXPECT_EQ (describe (measure (1)), "0:3840[1/1]");
    EXPECT_EQ (describe (measure (3)), "0:3840r");

    addBeat (measure (2), 0, whole(), { { 2, 4 } });
    tracks().setStrings (track(), six);
    EXPECT_EQ (describe (measure (2)), "0:3840[2/4]");
}

TEST_F (TrackEdits, SoloAndMuteExcludeEachOther)
{
    track().setMuted (true);
    tracks().setSolo (&track(), true);
    EXPECT_TRUE (track().isSolo());
    EXPECT_FALSE (track().isMuted());

    tracks().setMute (&track(), true);
    EXPECT_TRUE (track().isMuted());
    EXPECT_FALSE (track().isSolo());

    tracks().setMute (nullptr, true);
}

TEST_F (TrackEdits, ClosingASpanMovesLaterBeatsBackOverTheBarline)
{
    fillWithNotes (measure (1), { quarter(), quarter(), quarter(), quarter() });

    for (int i = 0; i < 4; ++i)
        addBeat (measure (2), i * 960, quarter(), { { 4 + i, 1 } });

    tracks().moveBeats (track(), startOf (1), startOf (1) + 960, -480);

    EXPECT_EQ (describe (measure (1)), "0:960[0/1] 1440:960[2/1] 2400:960[3/1] 3360:480[4/1]");
    EXPECT_EQ (describe (measure (2)), "0:480[~4/1] 480:960[5/1] 1440:960[6/1] 2400:960[7/1]");
    expectSound();
}

TEST_F (TrackEdits, OpeningASpanPushesBeatsIntoTheNextMeasure)
{
    fillWithNotes (measure (4), { quarter(), quarter(), quarter(), quarter() });

    tracks().moveBeats (track(), startOf (4), startOf (4) + 960, 960);

    EXPECT_EQ (describe (measure (4)), "0:960[0/1] 1920:960[1/1] 2880:960[2/1]");
    ASSERT_EQ (song->countMeasureHeaders(), 5);
    EXPECT_EQ (describe (measure (5)), "0:960[3/1]");
    expectSound();
}

TEST_F (TrackEdits, ADynamicRunsUntilTheVelocityChanges)
{
    for (int n = 1; n <= 3; ++n)
        fillWithNotes (measure (n), { quarter(), quarter(), quarter(), quarter() });

    TrackManager::MeasureList touched;
    EXPECT_EQ (tracks().findDynamicsRunEnd (track(), startOf (2) + 100, touched), startOf (3) + 2880 + 1);
    EXPECT_EQ (touched, (TrackManager::MeasureList { track().getMeasure (1), track().getMeasure (2), track().getMeasure (3) }));

    touched.clear();
    EXPECT_EQ (tracks().findDynamicsRunEnd (track(), startOf (4) + 3840, touched), startOf (4) + 3841);
    EXPECT_TRUE (touched.empty());

    measure (3)->getBeats()[1]->getVoice()->setVelocity (111);
    touched.clear();
    EXPECT_EQ (tracks().findDynamicsRunEnd (track(), startOf (2), touched), startOf (3) + 960);
    EXPECT_EQ (touched.size(), 2u);
}

TEST_F (TrackEdits, PropertiesAreSetUnderBothNames)
{
    tracks().setTrackProperties (track(), "Lead", 30, -2, 0xff112233);
    EXPECT_EQ (track().getName(), "Lead");
    EXPECT_EQ (track().getInstrument(), 30);
    EXPECT_EQ (track().getOffset(), -2);
    EXPECT_EQ (track().getColour(), 0xff112233u);

    tracks().setTrackInfo (track(), "Rhythm", 28, 0xff445566, 3);
    EXPECT_EQ (track().getOffset(), 3);
    EXPECT_EQ (track().getColour(), 0xff445566u);
}

TEST_F (TrackEdits, ReplacingAMeasureCopiesItsContent)
{
    auto copy = factory->createMeasure (measure (2)->getHeader());
    copy->setClef (Measure::bassClef);
    auto beat = factory->createBeat();
    beat->setStart (startOf (2));
    beat->setDuration (whole());
    beat->getVoice()->setEmpty (false);
    copy->addBeat (beat);

    auto replaced = tracks().replaceMeasureAt (track(), *copy);

    EXPECT_EQ (replaced.get(), measure (2));
    EXPECT_EQ (measure (2)->getClef(), Measure::bassClef);
    EXPECT_EQ (describe (measure (2)), "0:3840r");
    EXPECT_NE (measure (2)->getBeats().front(), beat);
}
