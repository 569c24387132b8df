#include "score/model/MeasureHeader.h"
#include "score/model/MidiRepeatController.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "platform/Launcher.h"
#include "score/model/ModelTestUtils.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <limits>

using namespace pvl;

namespace
{
    constexpr juce::int64 L = 3840;     // one 4/4 bar

    struct Marks
    {
        int bar;
        bool open;
        int close;
        int endings;
    };

    struct RepeatCase
    {
        const char* name;
        int bars;
        std::vector<Marks> marks;
        int rangeFirst, rangeLast;
        std::vector<int> played;                  // measure numbers in playing order
        std::vector<juce::int64> playedTicks;     // tick each one sounds at (empty: not checked)
    };

    struct Walked
    {
        std::vector<int> numbers;
        std::vector<juce::int64> ticks;
    };

    Walked walk (const Song& song, int first, int last)
    {
        Walked result;
        MidiRepeatController controller (song, first, last);

        while (! controller.isFinished())
        {
            const auto index = controller.getCursor();
            const auto shift = controller.getTickShift();
            controller.advance();

            if (controller.isPlayed())
            {
                auto& header = *song.getMeasureHeader (index);
                result.numbers.push_back (header.getNumber());
                result.ticks.push_back (header.getStart() + shift);
            }
        }

        return result;
    }

    std::vector<int> entryNumbers (const Song& song)
    {
        std::vector<int> numbers;

        for (int i = 0; i < song.getPlayedMeasureCount (true); ++i)
            numbers.push_back (song.getPlayedMeasure (i, true)->measureNumber);

        return numbers;
    }
}

TEST (RepeatController, UnrollsRepeatsAndEndings)
{
    const RepeatCase cases[] =
    {
        { "no repeats", 3, {}, 1, 3, { 1, 2, 3 }, { 960, 960 + L, 960 + 2 * L } },
        { "closing repeat without an opening one", 2, { { 2, false, 1, 0 } }, 1, 2,
          { 1, 2, 1, 2 }, { 960, 960 + L, 960 + 2 * L, 960 + 3 * L } },
        { "endings 1 and 2", 4, { { 1, true, 0, 0 }, { 3, false, 1, 1 }, { 4, false, 0, 2 } }, 1, 4,
          { 1, 2, 3, 1, 2, 4 }, { 960, 960 + L, 960 + 2 * L, 960 + 3 * L, 960 + 4 * L, 960 + 5 * L } },
        { "count 2 plays the section three times", 3, { { 1, true, 0, 0 }, { 2, false, 2, 0 } }, 1, 3,
          { 1, 2, 1, 2, 1, 2, 3 }, {} },
        { "range inside the song ignores the repeat before it", 4, { { 1, true, 0, 0 }, { 2, false, 1, 0 }, { 4, false, 1, 0 } }, 3, 4,
          { 3, 4, 3, 4 }, { 960 + 2 * L, 960 + 3 * L, 960 + 4 * L, 960 + 5 * L } },
        { "ending on the sixth pass", 3, { { 1, true, 0, 0 }, { 2, false, 5, 0x1f }, { 3, false, 0, 0x20 } }, 1, 3,
          { 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 3 }, {} },
        { "an opening inside an open section restarts it", 4, { { 1, true, 0, 0 }, { 2, true, 0, 0 }, { 3, false, 1, 0 } }, 1, 4,
          { 1, 2, 3, 2, 3, 4 }, {} },
        { "two sections one after the other", 4, { { 1, true, 0, 0 }, { 2, false, 1, 0 }, { 3, true, 0, 0 }, { 4, false, 1, 0 } }, 1, 4,
          { 1, 2, 1, 2, 3, 4, 3, 4 }, {} },
        { "no range bounds", 2, { { 2, false, 1, 0 } }, 0, 0, { 1, 2, 1, 2 }, {} },
    };

    SongFactory factory;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto song = test::makeSong (factory, c.bars);

        for (auto& m : c.marks)
            test::setRepeat (*song, m.bar, m.open, m.close, m.endings);

        const auto result = walk (*song, c.rangeFirst, c.rangeLast);
        EXPECT_EQ (result.numbers, c.played);

        if (! c.playedTicks.empty())
        {
            EXPECT_EQ (result.ticks, c.playedTicks);
        }

        // The song's played map follows the same walk over the whole song.
        if (c.rangeFirst == 1 && c.rangeLast == c.bars)
        {
            song->rebuildPlaybackMap();
            EXPECT_EQ (entryNumbers (*song), c.played);
        }
    }
}

TEST (RepeatController, HostileCountsStopAtTheLimit)
{
    SongFactory factory;
    auto song = test::makeSong (factory, 3);
    test::setRepeat (*song, 1, true);
    test::setRepeat (*song, 2, false, std::numeric_limits<int>::max());

    // Processor time, not wall time, so that a busy machine does not count: stopping at the
    // limit takes well under a second even with sanitizers, unrolling the counts would take hours.
    const auto started = test::getThreadCpuMilliseconds();
    song->rebuildPlaybackMap();

    EXPECT_LT (test::getThreadCpuMilliseconds() - started, 4000.0);
    EXPECT_EQ (song->getPlayedMeasureCount (true), MidiRepeatController::maxPlayedMeasures);
    EXPECT_TRUE (song->isPlaybackMapTruncated());

    // The entries that were made are continuous and searchable at both ends.
    const auto last = *song->getPlayedMeasure (MidiRepeatController::maxPlayedMeasures - 1, true);
    EXPECT_EQ (last.startTick, 960 + (juce::int64) (MidiRepeatController::maxPlayedMeasures - 1) * L);
    EXPECT_EQ (song->findPlayedMeasureAt (last.startTick + 5, true)->index, last.index);
    EXPECT_EQ (song->findPlayedMeasureAt (std::numeric_limits<juce::int64>::max(), true)->index, last.index);
}

//==============================================================================
class PlaybackMapFixture : public ::testing::Test
{
protected:
    SongFactory factory;
    std::shared_ptr<Song> song = test::makeSong (factory, 4);
};

TEST_F (PlaybackMapFixture, FourBarsAtOneTwenty)
{
    song->rebuildPlaybackMap();

    ASSERT_EQ (song->getPlayedMeasureCount (true), 4);

    for (int i = 0; i < 4; ++i)
    {
        const auto entry = *song->getPlayedMeasure (i, true);
        EXPECT_EQ (entry.index, i);
        EXPECT_EQ (entry.startTick, 960 + i * L);
        EXPECT_EQ (entry.lengthTicks, L);
        EXPECT_DOUBLE_EQ (entry.startSeconds, 2.0 * i);
        EXPECT_DOUBLE_EQ (entry.lengthSeconds, 2.0);
    }

    const std::pair<juce::int64, double> cases[] =
    {
        { 960, 0.0 }, { 2880, 1.0 }, { 16320, 8.0 }, { 20160, 10.0 }, { 0, -0.5 }, { 4800, 2.0 }, { 4799, 2.0 - 1.0 / 1920.0 }
    };

    for (auto [tick, seconds] : cases)
    {
        EXPECT_DOUBLE_EQ (song->tickToSeconds (tick, true), seconds) << tick;
        EXPECT_DOUBLE_EQ (song->tickToSeconds (tick, false), seconds) << tick;
    }

    EXPECT_FALSE (song->getPlayedMeasure (4, true).has_value());
    EXPECT_FALSE (song->getPlayedMeasure (-1, false).has_value());
    EXPECT_DOUBLE_EQ (song->getPlayedLengthSeconds(), 8.0);
}

TEST_F (PlaybackMapFixture, RepeatedBarsGiveSixEntries)
{
    test::setRepeat (*song, 1, true);
    test::setRepeat (*song, 2, false, 1);
    song->rebuildPlaybackMap();

    EXPECT_EQ (entryNumbers (*song), (std::vector<int> { 1, 2, 1, 2, 3, 4 }));

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (song->getPlayedMeasure (i, true)->startTick, 960 + i * L);

    ASSERT_EQ (song->getPlayedMeasureCount (false), 4);
    EXPECT_DOUBLE_EQ (song->getPlayedMeasure (0, false)->startSeconds, 0.0);
    EXPECT_DOUBLE_EQ (song->getPlayedMeasure (2, false)->startSeconds, 8.0);
    EXPECT_EQ (song->getPlayedMeasure (2, false)->startTick, 960 + 2 * L);
    EXPECT_DOUBLE_EQ (song->getPlayedLengthSeconds(), 12.0);

    // The written map converts score ticks: the caret in bar 3 is 8 s in.
    EXPECT_DOUBLE_EQ (song->tickToSeconds (960 + 2 * L, false), 8.0);
    EXPECT_DOUBLE_EQ (song->tickToSeconds (960 + 2 * L, true), 4.0);

    song->clearPlaybackMap();
    EXPECT_EQ (song->getPlayedMeasureCount (true), 0);
    EXPECT_DOUBLE_EQ (song->getPlayedLengthSeconds(), 0.0);
    EXPECT_DOUBLE_EQ (song->tickToSeconds (960, true), 0.0);
    EXPECT_FALSE (song->findPlayedMeasureAt (960, true).has_value());
}

TEST_F (PlaybackMapFixture, SearchHoldsAtBothEndsAndAcrossGaps)
{
    constexpr auto minTick = std::numeric_limits<juce::int64>::min();
    constexpr auto maxTick = std::numeric_limits<juce::int64>::max();

    // Bar 3 is an ending that no pass takes: the written map has an empty slot there, and
    // ticks inside it belong to no written measure.
    test::setRepeat (*song, 1, true);
    test::setRepeat (*song, 2, false, 1, 1);
    test::setRepeat (*song, 3, false, 1, 4);
    song->rebuildPlaybackMap();

    EXPECT_EQ (entryNumbers (*song), (std::vector<int> { 1, 2, 1, 4 }));
    ASSERT_EQ (song->getPlayedMeasureCount (false), 4);
    EXPECT_FALSE (song->getPlayedMeasure (2, false).has_value());

    const std::pair<juce::int64, int> written[] =
    {
        { minTick, 1 }, { -5, 1 }, { 960, 1 }, { 960 + L - 1, 1 }, { 960 + L, 2 }, { 960 + 2 * L - 1, 2 },
        { 960 + 2 * L, -1 }, { 960 + 3 * L - 1, -1 },
        { 960 + 3 * L, 4 }, { 960 + 4 * L - 1, 4 }, { 960 + 4 * L, 4 }, { maxTick, 4 }
    };

    for (auto [tick, number] : written)
    {
        const auto entry = song->findPlayedMeasureAt (tick, false);
        EXPECT_EQ (entry.has_value() ? entry->measureNumber : -1, number) << tick;
    }

    EXPECT_DOUBLE_EQ (song->tickToSeconds (960 + 2 * L + 10, false), 0.0);
    EXPECT_EQ (song->findPlayedMeasureAt (960 + 3 * L, true)->measureNumber, 4);
    EXPECT_DOUBLE_EQ (song->tickToSeconds (minTick, true), ((double) minTick - 960.0) / 1920.0);

    // With the last two slots empty, ticks after the song belong to the last written measure.
    test::setRepeat (*song, 4, false, 1, 4);
    song->rebuildPlaybackMap();
    EXPECT_EQ (entryNumbers (*song), (std::vector<int> { 1, 2, 1 }));
    EXPECT_EQ (song->findPlayedMeasureAt (960 + 2 * L, false)->measureNumber, 2);
    EXPECT_EQ (song->findPlayedMeasureAt (maxTick, false)->measureNumber, 2);
    EXPECT_DOUBLE_EQ (song->tickToSeconds (960 + 2 * L, false), 4.0);

    for (int count = 1; count <= 7; ++count)
    {
        auto bars = test::makeSong (factory, count);
        bars->rebuildPlaybackMap();

        for (int i = 0; i < count; ++i)
            for (auto offset : { (juce::int64) 0, L / 2, L - 1 })
                EXPECT_EQ (bars->findPlayedMeasureAt (960 + i * L + offset, true)->index, i) << count << " " << i;
    }
}

TEST_F (PlaybackMapFixture, ZeroLengthAndZeroTempoBars)
{
    song->getMeasureHeader (1)->getTimeSignature().setNumerator (0);
    song->getMeasureHeader (2)->getTempo().setValue (0);
    song->getMeasureHeader (2)->setStart (960 + L);
    song->getMeasureHeader (3)->setStart (960 + 2 * L);
    song->rebuildPlaybackMap();

    ASSERT_EQ (song->getPlayedMeasureCount (true), 4);
    EXPECT_EQ (song->getPlayedMeasure (1, true)->lengthTicks, 0);
    EXPECT_DOUBLE_EQ (song->getPlayedMeasure (2, true)->lengthSeconds, 0.0);
    EXPECT_EQ (song->findPlayedMeasureAt (960 + L, true)->measureNumber, 3);
    EXPECT_TRUE (std::isfinite (song->tickToSeconds (960 + L + 100, true)));
}

//==============================================================================
namespace
{
    /** Seconds at MIDI ticks under a tempo map, computed by python3-mido's tick2second over the
        tempo segments (and checked against mido's own playback of a MIDI file with that map). */
    constexpr const char* midoScript = R"PY(
import sys, mido
tpb = 960
changes = [tuple(int(v) for v in c.split(':')) for c in sys.argv[1].split(',')]
queries = [int(q) for q in sys.argv[2].split(',')]

def seconds_at(tick):
    total, i = 0.0, 0
    while i < len(changes) and changes[i][0] <= tick:
        start = changes[i][0]
        end = changes[i + 1][0] if i + 1 < len(changes) and changes[i + 1][0] < tick else tick
        total += mido.tick2second(end - start, tpb, mido.bpm2tempo(changes[i][1]))
        i += 1
    return total

mid = mido.MidiFile(ticks_per_beat=tpb)
track = mido.MidiTrack()
mid.tracks.append(track)
events = [(t, 0, mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(b))) for t, b in changes]
events += [(q, 1, mido.MetaMessage('marker', text=str(n))) for n, q in enumerate(queries)]
events.sort(key=lambda e: (e[0], e[1]))
now = 0
for t, _, message in events:
    message.time = t - now
    now = t
    track.append(message)
played, elapsed = {}, 0.0
for message in mid:
    elapsed += message.time
    if message.type == 'marker':
        played[int(message.text)] = elapsed
out = []
for n, q in enumerate(queries):
    s = seconds_at(q)
    if abs(s - played[n]) > 1e-9:
        sys.exit('tick2second and playback disagree at %d' % q)
    out.append(repr(s))
print(' '.join(out))
)PY";
}

TEST_F (PlaybackMapFixture, SecondsAgreeWithMido)
{
    const int tempos[] = { 120, 150, 90, 80 };

    for (int i = 0; i < 4; ++i)
        song->getMeasureHeader (i)->getTempo().setValue (tempos[i]);

    song->getMeasureHeader (1)->getTimeSignature().setNumerator (3);

    juce::int64 start = 960;

    for (auto& header : song->getMeasureHeaders())
    {
        header->setStart (start);
        start += header->getLength();
    }

    test::setRepeat (*song, 1, true);
    test::setRepeat (*song, 2, false, 1);
    song->rebuildPlaybackMap();
    ASSERT_EQ (song->getPlayedMeasureCount (true), 6);

    juce::StringArray changes, queries;
    std::vector<double> ours;

    for (int i = 0; i < song->getPlayedMeasureCount (true); ++i)
    {
        const auto entry = *song->getPlayedMeasure (i, true);
        const auto tempo = song->getMeasureHeader (entry.headerIndex)->getTempoValue();
        changes.add (juce::String (entry.startTick - 960) + ":" + juce::String (tempo));

        for (auto tick : { entry.startTick, entry.startTick + entry.lengthTicks / 3 })
        {
            queries.add (juce::String (tick - 960));
            ours.push_back (song->tickToSeconds (tick, true));
        }
    }

    const auto outcome = plat::Launcher::run ({ "/usr/bin/python3", "-c", midoScript,
                                                changes.joinIntoString (","), queries.joinIntoString (",") },
                                              true, 30000);
    ASSERT_TRUE (outcome.succeeded()) << outcome.errorMessage << " exit " << outcome.exitCode;

    const auto theirs = juce::StringArray::fromTokens (outcome.output.trim(), " ", {});
    ASSERT_EQ (theirs.size(), (int) ours.size());

    for (int i = 0; i < theirs.size(); ++i)
        EXPECT_NEAR (ours[(size_t) i], theirs[i].getDoubleValue(), 1e-5) << "query " << queries[i];
}
