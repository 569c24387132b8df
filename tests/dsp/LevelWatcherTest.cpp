#include <gtest/gtest.h>

#include "DspTestUtils.h"
#include "dsp/LevelWatcher.h"
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace
{
    using cmn::LevelWatcher;

    /** The least meter: a component that subscribes while it lives. */
    struct TestMeter final : public LevelWatcher::Subscriber
    {
        explicit TestMeter (LevelWatcher* w = nullptr) : watcher (w)
        {
            if (watcher != nullptr)
                watcher->addMeter (this);
        }

        ~TestMeter() override
        {
            if (watcher != nullptr)
                watcher->removeMeter (this);
        }

        juce::Component& getSubscriberComponent() override  { return component; }

        void levelWatcherDeleted (LevelWatcher& w) override
        {
            EXPECT_EQ (&w, watcher);
            w.removeMeter (this);
            watcher = nullptr;
        }

        LevelWatcher* watcher;
        juce::Component component;
    };

    /** Waits (up to two seconds) for the calculation thread to make the condition true. */
    bool eventually (const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);

        while (std::chrono::steady_clock::now() < end)
        {
            if (condition())
                return true;

            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }

        return condition();
    }

    double level (const LevelWatcher& w, int channel = 0)
    {
        bool clipped = false;
        return w.getLevel (channel, clipped);
    }

    bool clipped (const LevelWatcher& w, int channel = 0)
    {
        bool c = false;
        w.getLevel (channel, c);
        return c;
    }

    void pushConstant (LevelWatcher& w, float value, int numSamples, int channel = 0)
    {
        std::vector<float> samples ((size_t) numSamples, value);
        w.pushChannelSamples (samples.data(), numSamples, channel);
    }

    /** One window whose last `silentTail` samples are 0 and the one before them `peak`. */
    void pushPeakThenSilence (LevelWatcher& w, float peak, int silentTail, int channel = 0)
    {
        std::vector<float> samples ((size_t) LevelWatcher::windowSize, 0.0f);
        samples[(size_t) (LevelWatcher::windowSize - 1 - silentTail)] = peak;
        w.pushChannelSamples (samples.data(), (int) samples.size(), channel);
    }

    /** One window that ends on `peak`: the level becomes exactly that (when it rises). */
    void pushWindowEndingOn (LevelWatcher& w, float peak, int channel = 0)
    {
        pushPeakThenSilence (w, peak, 0, channel);
    }

}

struct WatcherFixture : public ::testing::Test
{
    plat::ManualClock clock;
    plat::ScopedClock scopedClock { clock };
    cmn::LevelWatcher watcher { "Level", 2 };
};

TEST_F (WatcherFixture, MeasuresOnlyWhileAMeterIsSubscribedAndRestartsFromZero)
{
    EXPECT_FALSE (watcher.isWatching());
    pushWindowEndingOn (watcher, 0.5f);
    EXPECT_EQ (level (watcher), 0.0);

    {
        TestMeter a (&watcher), b (&watcher);
        watcher.addMeter (&a);   // kept once
        EXPECT_EQ (watcher.getNumMeters(), 2);
        EXPECT_TRUE (watcher.isWatching());

        pushWindowEndingOn (watcher, 0.5f);
        pushConstant (watcher, 0.25f, 1000);   // less than a window stays queued
        ASSERT_TRUE (eventually ([&] { return level (watcher) == 0.5; }));
        EXPECT_EQ (level (watcher, 1), 0.0);
        EXPECT_EQ (level (watcher, 2), 0.0);   // outside the watcher's channels
        EXPECT_EQ (level (watcher, -1), 0.0);
        EXPECT_EQ (watcher.getNumQueuedSamples (0), 1000);
    }

    EXPECT_FALSE (watcher.isWatching());
    EXPECT_EQ (level (watcher), 0.0);

    TestMeter again (&watcher);
    EXPECT_EQ (level (watcher), 0.0);
    EXPECT_EQ (watcher.getNumQueuedSamples (0), 0);
}

TEST_F (WatcherFixture, BallisticsAndQueueLimits)
{
    TestMeter meter (&watcher);

    // A single push of 4000 samples queues 2048; one window is measured until the next push.
    pushConstant (watcher, 0.5f, 4000);
    ASSERT_TRUE (eventually ([&] { return watcher.getNumQueuedSamples (0) == 1024; }));
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    EXPECT_EQ (watcher.getNumQueuedSamples (0), 1024);
    pushConstant (watcher, 0.5f, 1);
    ASSERT_TRUE (eventually ([&] { return watcher.getNumQueuedSamples (0) == 1; }));

    struct Case { float peak; int silentTail; double low, high; bool clip; };
    const Case cases[] = {
        { 1.0f,   0,    1.0, 1.0, false },                    // full scale never clips
        { 3.0f,   0,    1.1 - 1e-6, 1.1 + 1e-6, true },      // limited to 1.1
        { 1.05f,  0,    1.05 - 1e-6, 1.05 + 1e-6, true },
        { 0.5f,   10,   0.5 * std::pow ((double) 0.999915f, 10) - 1e-12, 0.5 * std::pow ((double) 0.999915f, 10) + 1e-12, false },
    };

    for (const auto& c : cases)
    {
        LevelWatcher w ("case", 1);
        TestMeter m (&w);
        pushPeakThenSilence (w, c.peak, c.silentTail);
        ASSERT_TRUE (eventually ([&] { return level (w) > 0.0; })) << c.peak;
        EXPECT_GE (level (w), c.low) << c.peak;
        EXPECT_LE (level (w), c.high) << c.peak;
        EXPECT_EQ (clipped (w), c.clip) << c.peak;
    }
}

TEST_F (WatcherFixture, SmallLevelReachesZeroAtThe1123rdSilentSample)
{
    // 0.0011 falls below 0.001 after 1122 silent samples and becomes exactly 0 at the next one.
    struct Case { int silentSamples; bool zero; };
    const Case cases[] = { { 1122, false }, { 1123, true } };

    for (const auto& c : cases)
    {
        LevelWatcher w ("case", 1);
        TestMeter m (&w);
        const int inFirstWindow = c.silentSamples - LevelWatcher::windowSize;
        pushPeakThenSilence (w, 0.0011f, inFirstWindow);
        ASSERT_TRUE (eventually ([&] { return level (w) > 0.0; }));
        pushConstant (w, 0.0f, LevelWatcher::windowSize);
        ASSERT_TRUE (eventually ([&] { return w.getNumQueuedSamples (0) == 0 && level (w) < 0.001; }))
            << c.silentSamples;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        EXPECT_EQ (level (w) == 0.0, c.zero) << c.silentSamples;
    }
}

TEST_F (WatcherFixture, ClipIsHeldForTwoSecondsOfWindows)
{
    TestMeter meter (&watcher);
    pushWindowEndingOn (watcher, 1.05f);
    ASSERT_TRUE (eventually ([&] { return level (watcher) > 1.0; }));
    EXPECT_TRUE (clipped (watcher));

    // Without windows the level and the clip stay, whatever the time.
    clock.advance (5000);
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    EXPECT_TRUE (clipped (watcher));
    EXPECT_GT (level (watcher), 1.0);

    // Re-clip now, then let quiet windows arrive on the clock.
    pushWindowEndingOn (watcher, 1.08f);
    ASSERT_TRUE (eventually ([&] { return level (watcher) == 1.08f; }));
    clock.advance (2000);
    pushWindowEndingOn (watcher, 0.0f);
    ASSERT_TRUE (eventually ([&] { return level (watcher) < 1.0; }));
    EXPECT_TRUE (clipped (watcher));   // 2000 ms exactly: still held

    clock.advance (1);
    const auto before = level (watcher);
    pushWindowEndingOn (watcher, 0.0f);
    ASSERT_TRUE (eventually ([&] { return level (watcher) < before; }));
    EXPECT_FALSE (clipped (watcher));
}

TEST_F (WatcherFixture, SilenceAndChannelClearsDropQueuedSamplesAtOnce)
{
    TestMeter meter (&watcher);
    pushWindowEndingOn (watcher, 0.8f, 0);
    pushWindowEndingOn (watcher, 0.6f, 1);
    ASSERT_TRUE (eventually ([&] { return level (watcher, 0) == 0.8f && level (watcher, 1) == 0.6f; }));

    pushConstant (watcher, 0.9f, 1000, 0);   // queued, less than a window
    EXPECT_FALSE (watcher.isSilenceSent());
    watcher.pushSilence();
    EXPECT_TRUE (watcher.isSilenceSent());
    EXPECT_EQ (level (watcher, 0), 0.0);     // at once, without the fall
    EXPECT_EQ (level (watcher, 1), 0.0);
    ASSERT_TRUE (eventually ([&] { return watcher.getNumQueuedSamples (0) == 0; }));

    // The second call before any new push changes nothing.
    watcher.pushSilence();
    EXPECT_TRUE (watcher.isSilenceSent());

    pushConstant (watcher, 0.4f, 100, 0);
    EXPECT_FALSE (watcher.isSilenceSent());
    EXPECT_EQ (watcher.getNumQueuedSamples (0), 100);
    pushConstant (watcher, 0.0f, 923, 0);
    pushConstant (watcher, 0.4f, 1, 0);
    ASSERT_TRUE (eventually ([&] { return level (watcher, 0) == 0.4f; }));

    // A clear touches one channel only.
    pushWindowEndingOn (watcher, 0.7f, 1);
    ASSERT_TRUE (eventually ([&] { return level (watcher, 1) == 0.7f; }));
    pushConstant (watcher, 0.7f, 500, 1);
    watcher.clearChannel (1);
    EXPECT_EQ (level (watcher, 1), 0.0);
    EXPECT_EQ (level (watcher, 0), 0.4f);
    ASSERT_TRUE (eventually ([&] { return watcher.getNumQueuedSamples (1) == 0; }));
    watcher.clearChannel (7);   // outside: ignored
}

TEST (LevelWatcherThread, ExistsExactlyWhileAWatcherMeasures)
{
    ASSERT_FALSE (LevelWatcher::isCalculationThreadRunning());

    LevelWatcher a ("A", 1), b ("B", 2);
    auto meterA = std::make_unique<TestMeter> (&a);
    EXPECT_TRUE (LevelWatcher::isCalculationThreadRunning());
    auto meterB = std::make_unique<TestMeter> (&b);
    meterA.reset();
    EXPECT_TRUE (LevelWatcher::isCalculationThreadRunning());
    meterB.reset();
    EXPECT_FALSE (LevelWatcher::isCalculationThreadRunning());

    // The next start makes a new thread that measures.
    TestMeter again (&b);
    EXPECT_TRUE (LevelWatcher::isCalculationThreadRunning());
    pushWindowEndingOn (b, 0.3f, 1);
    EXPECT_TRUE (eventually ([&] { return level (b, 1) == 0.3f; }));
}

TEST (LevelWatcherThread, DestroyingAWatcherUnbindsItsMeters)
{
    auto watcher = std::make_unique<LevelWatcher> ("Level", 2);
    TestMeter a (watcher.get()), b (watcher.get());
    watcher.reset();
    EXPECT_EQ (a.watcher, nullptr);
    EXPECT_EQ (b.watcher, nullptr);
    EXPECT_FALSE (LevelWatcher::isCalculationThreadRunning());
}

TEST (LevelWatcherThread, MetersComeAndGoWhileTwoThreadsPush)
{
    LevelWatcher first ("First", 2), second ("Second", 1);
    std::atomic<bool> running { true };
    std::atomic<long> allocations { 0 };

    auto pusher = [&] (LevelWatcher& w)
    {
        juce::AudioBuffer<float> block (2, 64);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                block.setSample (ch, i, (float) std::sin (i * 0.3) * 0.8f);

        const dsptest::AllocationCounter counter;

        for (int n = 0; running.load(); ++n)
        {
            w.pushSamples (block);

            if (n % 97 == 0)
                w.pushSilence();

            if (n % 31 == 0)
                w.clearChannel (0);
        }

        allocations = allocations + counter.getCount();
    };

    std::thread t1 (pusher, std::ref (first)), t2 (pusher, std::ref (second));

    for (int round = 0; round < 150; ++round)
    {
        TestMeter a (&first);
        TestMeter b (&second);
        std::this_thread::sleep_for (std::chrono::microseconds (200));
        bool c;
        first.getLevel (1, c);
        second.getLevel (0, c);
    }

    running = false;
    t1.join();
    t2.join();

    EXPECT_FALSE (LevelWatcher::isCalculationThreadRunning());

    if (dsptest::AllocationCounter::isAvailable())
    {
        EXPECT_EQ (allocations.load(), 0);
    }
}
