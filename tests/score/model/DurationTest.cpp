#include "score/model/Beat.h"
#include "score/model/DivisionGroup.h"
#include "score/model/Duration.h"
#include "score/model/Velocities.h"
#include "ModelTestUtils.h"

using pvl::Duration;
using pvl::DivisionType;
using pvl::Velocities;

namespace
{
    struct TickCase
    {
        const char* label;
        Duration duration;
        juce::int64 ticks;
    };
}

TEST (Duration, TickLengthsOfTheTable)
{
    const TickCase cases[] =
    {
        { "quarter",                 Duration (4),                                      960 },
        { "dotted quarter",          Duration (4, true),                                1440 },
        { "double-dotted quarter",   Duration (4, false, true),                         1680 },
        { "dotted wins over double", Duration (4, true, true),                          1440 },
        { "eighth triplet",          Duration (8, false, false, DivisionType (3, 2)),   320 },
        { "dotted eighth triplet",   Duration (8, true, false, DivisionType (3, 2)),    480 },
        { "sixteenth 5:4",           Duration (16, false, false, DivisionType (5, 4)),  192 },
        { "sixty-fourth",            Duration (64),                                     60 },
        { "sixty-fourth triplet",    Duration (64, false, false, DivisionType (3, 2)),  40 },
        { "double-dotted 64th",      Duration (64, false, true),                        105 },
        { "whole",                   Duration (1),                                      3840 },
        { "no length",               Duration (0),                                      0 },
        { "broken ratio counts 1:1", Duration (4, false, false, DivisionType (0, 2)),   960 },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.duration.getTicks(), c.ticks) << c.label;
}

TEST (Duration, FromTicksPicksTheNearestValue)
{
    struct Case { juce::int64 ticks; Duration expected; };

    const Duration sixtyFourthTriplet (64, false, false, DivisionType (3, 2));

    const Case withPermissions[] =
    {
        { 960,  Duration (4) },
        { 955,  Duration (4) },
        { 970,  Duration (4) },
        { 1000, Duration (4) },
        { 1435, Duration (4, true) },
        { 1300, Duration (2, false, false, DivisionType (3, 2)) },
        { 100,  Duration (64, true) },
        { 7000, Duration (1, true) },
        { 30,   sixtyFourthTriplet },
        { 0,    sixtyFourthTriplet },
        { -50,  sixtyFourthTriplet },
    };

    for (auto& c : withPermissions)
    {
        const auto result = Duration::fromTicks (c.ticks, sixtyFourthTriplet, 10, true, true);
        EXPECT_TRUE (result.equals (c.expected)) << c.ticks << " gave " << result.getFullName();
        EXPECT_TRUE (Duration::fromTicksDefault (c.ticks, false).equals (c.expected)) << c.ticks;
    }

    const Case plainOnly[] =
    {
        { 1440, Duration (4) },
        { 320,  Duration (16) },
        { 1920, Duration (2) },
    };

    for (auto& c : plainOnly)
        EXPECT_TRUE (Duration::fromTicksDefault (c.ticks, true).equals (c.expected)) << c.ticks;
}

TEST (Duration, FloorToPlainTicks)
{
    const std::pair<juce::int64, int> cases[] =
    {
        { 5000, 3840 }, { 3840, 3840 }, { 3839, 1920 }, { 960, 960 }, { 959, 480 },
        { 240, 240 }, { 239, 120 }, { 120, 120 }, { 119, 60 }, { 0, 60 }, { -10, 60 }
    };

    for (auto& [ticks, expected] : cases)
        EXPECT_EQ (Duration::floorToPlainTicks (ticks), expected) << ticks;
}

TEST (Duration, NamesAndIndex)
{
    EXPECT_EQ (Duration (8, true).getFullName(), "Eighth dotted");
    EXPECT_EQ (Duration (16, false, true).getFullName(), "Sixteenth double dotted");
    EXPECT_EQ (Duration (8, false, false, DivisionType (3, 2)).getFullName(), "Eighth tuplet 3/2");
    EXPECT_EQ (Duration (32).getName(), "Thirty Second");
    EXPECT_EQ (Duration (3).getName(), "");
    EXPECT_EQ (Duration (1).getIndex(), 0);
    EXPECT_EQ (Duration (4).getIndex(), 2);
    EXPECT_EQ (Duration (64).getIndex(), 6);
    EXPECT_EQ (DivisionType (3, 2).toString(), "3:2");
}

TEST (Duration, WritesOnlyWhatApplies)
{
    struct Case { Duration duration; const char* xml; };

    const Case cases[] =
    {
        { Duration (4),                                     R"(<Beat duration="4"/>)" },
        { Duration (8, false, false, DivisionType (3, 2)),  R"(<Beat duration="8" n="3" t="2"/>)" },
        { Duration (2, true),                               R"(<Beat duration="2" dotted="1"/>)" },
        { Duration (16, false, true),                       R"(<Beat duration="16" ddotted="1"/>)" },
    };

    for (auto& c : cases)
    {
        juce::XmlElement beat ("Beat");
        c.duration.writeXml (beat);
        EXPECT_EQ (pvl::test::toText (beat).trim(), c.xml);

        Duration back (64, true, true, DivisionType (7, 4));
        back.readXml (beat);
        EXPECT_TRUE (back.equals (c.duration)) << c.xml;
    }

    Duration fromEmpty (16, true, false, DivisionType (3, 2));
    fromEmpty.readXml (juce::XmlElement ("Beat"));
    EXPECT_TRUE (fromEmpty.equals (Duration (4)));
}

TEST (Duration, HostileAttributesReadAsSoundValues)
{
    struct Case { const char* xml; Duration expected; };

    const Case cases[] =
    {
        { R"(<Beat duration="8" n="0" t="2"/>)",              Duration (8) },
        { R"(<Beat duration="8" n="3" t="-5"/>)",             Duration (8) },
        { R"(<Beat duration="8" n="3" t="2000000000"/>)",     Duration (8) },
        { R"(<Beat duration="8" n="65" t="64"/>)",            Duration (8) },
        { R"(<Beat duration="8" n="64" t="1"/>)",             Duration (8, false, false, DivisionType (64, 1)) },
        { R"(<Beat duration="0"/>)",                          Duration (4) },
        { R"(<Beat duration="-4"/>)",                         Duration (4) },
        { R"(<Beat duration="3"/>)",                          Duration (4) },
        { R"(<Beat duration="128"/>)",                        Duration (4) },
        { R"(<Beat duration="99999999999999"/>)",             Duration (4) },
        { R"(<Beat duration="-2147483648" n="-2147483648"/>)", Duration (4) },
    };

    for (auto& c : cases)
    {
        auto xml = pvl::test::parseXml (c.xml);
        Duration d;
        d.readXml (*xml);
        EXPECT_TRUE (d.equals (c.expected)) << c.xml << " gave " << d.getFullName();
        EXPECT_GT (d.getTicks(), 0) << c.xml;
    }
}

TEST (Velocities, NamesBandsAndReadBack)
{
    struct Case { int velocity; const char* shortName; const char* longName; int readBack; };

    const Case cases[] =
    {
        { 0,   "ppp", "Piano pianissimo", 15 },
        { 15,  "ppp", "Piano pianissimo", 15 },
        { 16,  "pp",  "Pianissimo",       31 },
        { 47,  "p",   "Piano",            47 },
        { 48,  "mp",  "Mezzo piano",      63 },
        { 64,  "mf",  "Mezzo forte",      79 },
        { 79,  "mf",  "Mezzo forte",      79 },
        { 80,  "f",   "Forte",            95 },
        { 111, "ff",  "Fortissimo",       111 },
        { 112, "fff", "Forte Fortissimo", 127 },
        { 200, "fff", "Forte Fortissimo", 127 },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (Velocities::getShortName (c.velocity), c.shortName) << c.velocity;
        EXPECT_EQ (Velocities::getLongName (c.velocity), c.longName) << c.velocity;
        EXPECT_EQ (Velocities::fromName (Velocities::getShortName (c.velocity)), c.readBack) << c.velocity;
    }

    EXPECT_EQ (Velocities::fromName ("FFF"), 79);
    EXPECT_EQ (Velocities::fromName (""), 79);
}

TEST (Velocities, SnapToDynamic)
{
    const std::pair<int, int> cases[] =
    {
        { 0, 15 }, { 22, 15 }, { 23, 31 }, { 38, 31 }, { 39, 47 }, { 54, 47 }, { 55, 63 },
        { 64, 63 }, { 70, 63 }, { 71, 79 }, { 86, 79 }, { 87, 95 }, { 102, 95 }, { 103, 111 },
        { 118, 111 }, { 119, 127 }, { 127, 127 }, { -40, 15 }, { 1000, 127 }
    };

    for (auto& [velocity, expected] : cases)
        EXPECT_EQ (Velocities::snapToDynamic (velocity), expected) << velocity;
}

TEST (DivisionGroup, TakesTheFirstBeatsRatio)
{
    pvl::SongFactory factory;
    auto beat = factory.createBeat();

    const std::tuple<DivisionType, int, int, bool> cases[] =
    {
        { DivisionType (3, 2), 3, 2, true },
        { DivisionType (1, 1), 1, 1, false },
        { DivisionType (5, 1), 5, 1, false },
    };

    for (auto& [division, enters, times, tuplet] : cases)
    {
        beat->getDuration().setDivisionType (division);
        pvl::DivisionGroup group (*beat);
        EXPECT_EQ (group.getEnters(), enters);
        EXPECT_EQ (group.getTimes(), times);
        EXPECT_EQ (group.isTuplet(), tuplet);
        EXPECT_EQ (&group.getBeat(), beat.get());
    }
}

TEST (Duration, FromTicksGivesThePlainValueOfAnExactLength)
{
    const Duration sixtyFourthTriplet (Duration::sixtyFourth, false, false, DivisionType (3, 2));

    for (int value : { 1, 2, 4, 8, 16, 32, 64 })
    {
        const Duration plain (value);

        for (int flags = 0; flags < 4; ++flags)
            for (int tolerance : { 0, 10 })
            {
                const auto result = Duration::fromTicks (plain.getTicks(), sixtyFourthTriplet, tolerance,
                                                         (flags & 1) != 0, (flags & 2) != 0);
                EXPECT_TRUE (result.equals (plain)) << value << " flags " << flags << " gave " << result.getFullName();
            }

        // A start of the same length is kept as it is, in whatever form it has.
        const Duration dottedHalf (2, true);
        EXPECT_TRUE (Duration::fromTicks (dottedHalf.getTicks(), dottedHalf, 10, true, true).equals (dottedHalf));
    }
}
