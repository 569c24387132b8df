#include <gtest/gtest.h>

#include "app/TapCounter.h"
#include "platform/Clock.h"

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace tap_counter_test
{
    struct TapCounterTest : ::testing::Test
    {
        plat::ManualClock clock;
        plat::ScopedClock scopedClock { clock };

        double tapAfter (cmn::TapCounter& counter, double ms)
        {
            clock.advance (ms);
            return counter.tap();
        }
    };
}
using namespace tap_counter_test;

TEST_F (TapCounterTest, GivesATempoFromTheFifthTapInARow)
{
    cmn::TapCounter counter (100.0, 20);
    counter.reset (90.0);

    EXPECT_DOUBLE_EQ (tapAfter (counter, 500), 90.0);
    EXPECT_DOUBLE_EQ (tapAfter (counter, 500), 90.0);
    EXPECT_DOUBLE_EQ (tapAfter (counter, 500), 90.0);
    EXPECT_DOUBLE_EQ (tapAfter (counter, 500), 120.0);

    // the mean of the per-interval tempi, not the tempo of the mean interval
    EXPECT_DOUBLE_EQ (tapAfter (counter, 250), (4 * 120.0 + 240.0) / 5);
}

TEST_F (TapCounterTest, PausesAndBouncesAreNoIntervals)
{
    cmn::TapCounter counter (100.0, 20);

    EXPECT_FALSE (counter.isTimedOut());
    clock.advance (2100);
    EXPECT_TRUE (counter.isTimedOut());

    // a pause records nothing, and the next interval is measured from the tap after it
    EXPECT_DOUBLE_EQ (counter.tap(), 100.0);
    EXPECT_FALSE (counter.isTimedOut());
    EXPECT_DOUBLE_EQ (tapAfter (counter, 400), 100.0);
    EXPECT_DOUBLE_EQ (tapAfter (counter, 30), 100.0);     // a bounce: the next interval starts here
    EXPECT_DOUBLE_EQ (tapAfter (counter, 400), 100.0);
    EXPECT_DOUBLE_EQ (tapAfter (counter, 400), 100.0);
    EXPECT_DOUBLE_EQ (tapAfter (counter, 400), 150.0);

    // intervals between 50 and 187.5 ms count towards the five taps but not the average
    EXPECT_DOUBLE_EQ (tapAfter (counter, 150), 150.0);
}

TEST_F (TapCounterTest, FastTapsAloneNeverChangeTheTempoAndTheTempoIsLimited)
{
    cmn::TapCounter fast (400.0, 20);

    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ (tapAfter (fast, 150), i < 3 ? 400.0 : 320.0);

    cmn::TapCounter slow (10.0, 20);

    for (int i = 0; i < 4; ++i)
        tapAfter (slow, 150);

    EXPECT_DOUBLE_EQ (slow.getTempo(), 30.0);
}

TEST_F (TapCounterTest, AveragesAtMostTheHistoryPlusTheNewestInterval)
{
    cmn::TapCounter counter (120.0, 20);

    // 21 intervals at 1000 ms, then 20 at 500 ms: the last average still holds one 1000 ms interval
    for (int i = 0; i < 21; ++i)
        tapAfter (counter, 1000);

    EXPECT_DOUBLE_EQ (counter.getTempo(), 60.0);

    double tempo = 0.0;

    for (int i = 0; i < 20; ++i)
        tempo = tapAfter (counter, 500);

    EXPECT_DOUBLE_EQ (tempo, (60.0 + 20 * 120.0) / 21);
    EXPECT_DOUBLE_EQ (tapAfter (counter, 500), 120.0);
}
