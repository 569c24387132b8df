#include "engine/core/Event.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/SpinLock.h"
#include "engine/core/Thread.h"
#include "engine/core/Timer.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace kvn
{
    namespace
    {
        /** A worker that counts its wake-ups until it is stopped. */
        class CountingThread final : public Thread_t
        {
        public:
            ~CountingThread() override      { stop(); }

            std::atomic<int> bodies { 0 };
            std::atomic<int> wakeUps { 0 };
            std::atomic<std::size_t> stack { 0 };

        protected:
            int process() override
            {
                ++bodies;

                pthread_attr_t attributes;
                if (pthread_getattr_np (pthread_self(), &attributes) == 0)
                {
                    std::size_t size = 0;
                    pthread_attr_getstacksize (&attributes, &size);
                    stack = size;
                    pthread_attr_destroy (&attributes);
                }

                while (isRunning())
                {
                    waitForSignal();
                    ++wakeUps;
                }

                return 0;
            }
        };

        /** A body that returns at once. */
        class ShortThread final : public Thread_t
        {
        public:
            ~ShortThread() override         { stop(); }
            std::atomic<int> runs { 0 };

        protected:
            int process() override          { ++runs; return 0; }
        };

        template <typename Predicate>
        bool waitUntil (Predicate predicate)
        {
            // bounded, so that a fault fails the test instead of hanging it
            for (int i = 0; i < 20000; ++i)
            {
                if (predicate())
                    return true;

                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }

            return predicate();
        }
    }

    TEST (EngineThread, StartsOnceWakesAndStopsCooperatively)
    {
        CountingThread t;
        EXPECT_FALSE (t.isRunning());
        EXPECT_EQ (t.signal(), 0);

        EXPECT_EQ (t.start(), 1);
        EXPECT_EQ (t.start(), 0);
        EXPECT_TRUE (t.isRunning());

        ASSERT_TRUE (waitUntil ([&] { return t.isWaiting(); }));
        EXPECT_EQ (t.stack.load(), Thread_t::stackSize);

        EXPECT_EQ (t.signal(), 1);
        ASSERT_TRUE (waitUntil ([&] { return t.wakeUps.load() == 1 && t.isWaiting(); }));

        EXPECT_EQ (t.stop(), 1);
        EXPECT_FALSE (t.isRunning());
        EXPECT_FALSE (t.isWaiting());
        EXPECT_EQ (t.stop(), 0);
        EXPECT_EQ (t.bodies.load(), 1);

        // a stopped thread can be started again
        EXPECT_EQ (t.start(), 1);
        ASSERT_TRUE (waitUntil ([&] { return t.bodies.load() == 2; }));
    }

    TEST (EngineThread, ABodyThatReturnedIsReapedWithoutForce)
    {
        ShortThread t;
        ASSERT_EQ (t.start(), 1);
        ASSERT_TRUE (waitUntil ([&] { return ! t.isRunning(); }));
        EXPECT_EQ (t.stop(), 0);
        EXPECT_EQ (t.runs.load(), 1);

        EXPECT_EQ (t.start(), 1);
        ASSERT_TRUE (waitUntil ([&] { return t.runs.load() == 2; }));
    }

    TEST (EngineThread, ManyThreadsStopWhileBusy)
    {
        std::vector<std::unique_ptr<CountingThread>> threads;

        for (int i = 0; i < 16; ++i)
        {
            threads.push_back (std::make_unique<CountingThread>());
            ASSERT_EQ (threads.back()->start(), 1);
        }

        for (int round = 0; round < 100; ++round)
            for (auto& t : threads)
                t->signal();

        threads.clear();     // each destructor stops and joins its thread
        SUCCEED();
    }

    TEST (EngineEvent, AutoResetKeepsOneSignal)
    {
        Event e;
        e.set();
        e.set();
        EXPECT_TRUE (e.waitFor (0));
        EXPECT_FALSE (e.waitFor (0)) << "two sets before a wait let exactly one wait through";

        std::thread waker ([&e] { e.set(); });
        e.wait();
        waker.join();
    }

    //==============================================================================
    TEST (EngineTimer, ClockIsMonotonicAndSleepsWholeMilliseconds)
    {
        const auto start = Timer::getTime();
        EXPECT_GE (start, 0);

        std::int64_t previous = start;
        for (int i = 0; i < 1000; ++i)
        {
            const auto now = Timer::getTime();
            ASSERT_GE (now, previous);
            previous = now;
        }

        Timer stopwatch;
        stopwatch.begin();
        usleep (2500);
        EXPECT_GE (stopwatch.end(), 2000);

        usleep (999);   // yields only
        usleep (-5);

        EXPECT_NEAR (Timer::getSeconds(), (double) Timer::getTime() / 1e6, 0.01);
        EXPECT_NEAR ((double) kvn::time(), (double) std::time (nullptr), 1.0);
    }

    TEST (EngineSpinLock, GuardsAnUnlockedCounter)
    {
        SpinLock lock;
        long counter = 0;
        std::vector<std::thread> threads;

        for (int t = 0; t < 4; ++t)
            threads.emplace_back ([&]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    const ScopedSpinLock guard (lock);
                    ++counter;
                }
            });

        for (auto& t : threads)
            t.join();

        EXPECT_EQ (counter, 80000);
        EXPECT_FALSE (lock.isLocked());
        EXPECT_TRUE (lock.tryLock());
        EXPECT_FALSE (lock.tryLock());
        lock.unlock();
    }

    TEST (EngineLog, ErrorsAreLinesAndFatalThrows)
    {
        const test::LogCapture log;
        EXPECT_EQ (Log::error ("Thing::act(): %s %d\n", "bad", 3), 1);
        EXPECT_EQ (Log::warning ("careful\n"), 1);
        EXPECT_EQ (Log::message ("hello %s\n", "log"), 1);

        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "Thing::act(): bad 3\n");
        EXPECT_EQ (log.others.size(), 2u);

        try
        {
            Log::fatal ("Engine::init(): can't %s\n", "start");
            FAIL() << "fatal returned";
        }
        catch (const Exception& e)
        {
            EXPECT_STREQ (e.what(), "Engine::init(): can't start\n");

            const Exception copy (e);
            EXPECT_STREQ (copy.what(), e.what());
            EXPECT_NE (copy.what(), nullptr);
        }

        const std::exception& base = Exception ("x");
        EXPECT_STREQ (base.what(), "x");
    }
}
