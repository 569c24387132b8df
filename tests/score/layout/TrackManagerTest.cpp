#include "LayoutTestUtils.h"

#include "score/layout/MeasureDefaults.h"
#include "score/model/InstrString.h"

#include <functional>
#include <tuple>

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

// Whether a re-fit after measure 1 turns 3/4 only moves beats is foreseen from the beats alone;
// when it is, the re-fit indeed keeps every beat as it was and grows the song as foretold.
TEST (TrackRefit, ARefitThatOnlyMovesBeatsIsForeseen)
{
    struct Setup : public EditFixture
    {
        Setup()
        {
            addTrack();
            addMeasures (4);
        }
    };

    struct Case
    {
        const char* name;
        std::function<void (Setup&)> fill;
        bool movesOnly;
        int measureCount;
    };

    const std::vector<Case> cases {
        { "quarters in the first measure", [] (Setup& f) { f.fillWithNotes (f.measure (1), { quarter(), quarter(), quarter(), quarter() }); }, true, 4 },
        { "quarters everywhere grow the song",
          [] (Setup& f) { for (int m = 1; m <= 4; ++m) f.fillWithNotes (f.measure (m), { quarter(), quarter(), quarter(), quarter() }); }, true, 5 },
        { "a half note over the new barline", [] (Setup& f) { f.fillWithNotes (f.measure (1), { half(), half() }); }, false, 0 },
        { "a whole note of a later measure", [] (Setup& f) { f.fillWithNotes (f.measure (2), { whole() }); }, false, 0 },
        { "overlapping beats", [] (Setup& f) { f.addBeat (f.measure (3), 0, quarter(), { { 1, 1 } }); f.addBeat (f.measure (3), 480, quarter(), { { 2, 1 } }); }, false, 0 },
        { "a beat before the song", [] (Setup& f) { f.addBeat (f.measure (1), -960, quarter(), { { 1, 1 } }); }, false, 0 },
    };

    for (auto& c : cases)
    {
        Setup f;
        c.fill (f);

        const auto first = f.measure (1)->getHeader()->getStart();
        std::vector<juce::int64> starts { first, first + 2880 };

        for (int m = 2; m <= 4; ++m)
            starts.push_back (starts.back() + 3840);

        int count = 0;
        EXPECT_EQ (f.tracks().refitMovesBeatsOnly (f.track(), starts, 3840, count), c.movesOnly) << c.name;

        if (! c.movesOnly)
            continue;

        EXPECT_EQ (count, c.measureCount) << c.name;

        std::vector<std::tuple<std::shared_ptr<Beat>, juce::int64, juce::int64>> before;

        for (auto& m : f.track().getMeasures())
            for (auto& beat : m->getBeats())
                before.emplace_back (beat, beat->getStart(), beat->getDuration().getTicks());

        f.manager->applyTimeSignature (f.song.get(), *f.song->getMeasureHeader (0), *f.factory->createTimeSignature (3, 4));
        EXPECT_EQ (f.song->countMeasureHeaders(), c.measureCount) << c.name;

        size_t held = 0;

        for (auto& m : f.track().getMeasures())
            for (auto& beat : m->getBeats())
            {
                ++held;
                EXPECT_EQ (beat->getMeasure(), m.get()) << c.name;
                EXPECT_TRUE (beat->getStart() >= m->getHeader()->getStart()
                             && beat->getStart() + beat->getDuration().getTicks() <= getMeasureEnd (*m)) << c.name;
            }

        EXPECT_EQ (held, before.size()) << c.name;

        for (auto& [beat, start, ticks] : before)
        {
            EXPECT_NE (beat->getMeasure(), nullptr) << c.name;
            EXPECT_EQ (beat->getStart(), start) << c.name;
            EXPECT_EQ (beat->getDuration().getTicks(), ticks) << c.name;
        }
    }
}
