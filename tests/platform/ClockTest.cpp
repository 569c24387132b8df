#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
    TEST (Clock, ManualClockMovesOnlyWhenAdvanced)
    {
        plat::ManualClock clock (5000, 1700000000000);

        EXPECT_EQ (clock.getMilliseconds(), 5000);
        EXPECT_DOUBLE_EQ (clock.getMillisecondsHiRes(), 5000.0);
        EXPECT_EQ (clock.getWallTimeMilliseconds(), 1700000000000);

        clock.advance (2.5);
        EXPECT_EQ (clock.getMilliseconds(), 5002);
        EXPECT_DOUBLE_EQ (clock.getMillisecondsHiRes(), 5002.5);
        EXPECT_EQ (clock.getWallTimeMilliseconds(), 1700000000002);

        // Fractions add up instead of being lost at every step.
        for (int i = 0; i < 4; ++i)
            clock.advance (0.25);
        EXPECT_EQ (clock.getMilliseconds(), 5003);
        EXPECT_DOUBLE_EQ (clock.getMillisecondsHiRes(), 5003.5);
    }

    TEST (Clock, ScopedClocksNestAndRestoreTheSystemClock)
    {
        ASSERT_EQ (&plat::Clock::get(), &plat::Clock::getSystem());

        plat::ManualClock outer (100), inner (200);
        {
            const plat::ScopedClock useOuter (outer);
            EXPECT_EQ (&plat::Clock::get(), &outer);
            {
                const plat::ScopedClock useInner (inner);
                EXPECT_EQ (plat::Clock::get().getMilliseconds(), 200);
                inner.advance (3000);
                EXPECT_EQ (plat::Clock::get().getMilliseconds(), 3200);
            }
            EXPECT_EQ (&plat::Clock::get(), &outer);
            EXPECT_EQ (plat::Clock::get().getMilliseconds(), 100);
        }

        EXPECT_EQ (&plat::Clock::get(), &plat::Clock::getSystem());
    }

    TEST (Clock, SystemClockIsMonotonicAndNearTheWallClock)
    {
        auto& clock = plat::Clock::getSystem();

        auto previous = clock.getMillisecondsHiRes();
        for (int i = 0; i < 1000; ++i)
        {
            const auto now = clock.getMillisecondsHiRes();
            ASSERT_GE (now, previous);
            previous = now;
        }

        EXPECT_NEAR ((double) clock.getWallTimeMilliseconds(), (double) juce::Time::currentTimeMillis(), 1000.0);
        EXPECT_NEAR ((double) clock.getMilliseconds(), clock.getMillisecondsHiRes(), 1.5);
    }
}
