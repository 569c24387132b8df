#include <gtest/gtest.h>

#include "DspTestUtils.h"

#include <memory>
#include <thread>

// The no-allocation checks of the audio paths mean something only if the counter sees allocations.
TEST (AllocationCounter, CountsTheAllocationsOfItsOwnThread)
{
    if (! dsptest::AllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations are counted in sanitizer builds";

    const dsptest::AllocationCounter counter;
    auto a = std::make_unique<int> (1);
    auto b = std::make_unique<float[]> (100);
    EXPECT_EQ (counter.getCount(), 2);

    // A hundred allocations on another thread do not count here (starting it may cost a few).
    std::thread other ([] { for (int i = 0; i < 100; ++i) auto c = std::make_unique<int> (i); });
    other.join();
    EXPECT_LT (counter.getCount(), 10);
}
