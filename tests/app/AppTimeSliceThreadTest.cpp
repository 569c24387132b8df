#include <gtest/gtest.h>

#include "app/AppTimeSliceThread.h"
#include "platform/Clock.h"
#include "support/TestHelpers.h"

#include <atomic>
#include <functional>
#include <thread>

namespace
{
    using cmn::AppTimeSliceClient;
    using cmn::AppTimeSliceThread;

    bool waitUntil (const std::function<bool()>& predicate, int timeoutMs = pvl::test::generousTimeoutMs)
    {
        return pvl::test::runMessageLoopUntil (predicate, timeoutMs);
    }

    struct CountingClient : AppTimeSliceClient
    {
        explicit CountingClient (int answer) : nextAnswer (answer) {}

        int useTimeSlice() override
        {
            ++calls;
            return nextAnswer.load();
        }

        std::atomic<int> calls { 0 };
        std::atomic<int> nextAnswer;
    };

    TEST (AppTimeSliceThread, ClientsDueAtOnceTakeTurns)
    {
        CountingClient a (0), b (0), c (0);     // outlive the thread, which calls them until it stops
        AppTimeSliceThread thread ("slices");
        thread.addTimeSliceClient (&a);
        thread.addTimeSliceClient (&b);
        thread.addTimeSliceClient (&c);
        thread.startThread();

        ASSERT_TRUE (waitUntil ([&] { return a.calls >= 20 && b.calls >= 20 && c.calls >= 20; }));

        juce::ScopedLock runGuard (thread.getRunLock());    // no turn runs while the owner holds it
        const int counts[] = { a.calls.load(), b.calls.load(), c.calls.load() };
        const auto [low, high] = std::minmax ({ counts[0], counts[1], counts[2] });
        EXPECT_LE (high - low, 1) << "clients due at once are called in turn";
    }

    TEST (AppTimeSliceThread, AClientIsCalledAgainWhenItsTimeHasCome)
    {
        plat::ManualClock clock;
        plat::ScopedClock scopedClock (clock);

        CountingClient client (100);
        {
            AppTimeSliceThread thread ("slices");
            thread.startThread();
            thread.addTimeSliceClient (&client);
            ASSERT_TRUE (waitUntil ([&] { return client.calls == 1; }));

            clock.advance (99);
            thread.moveToFrontOfQueue (nullptr);    // not in the list: changes nothing
            juce::Thread::sleep (100);              // room for a wrong early turn; the clock stands still
            EXPECT_EQ (client.calls, 1);
            clock.advance (1);
            ASSERT_TRUE (waitUntil ([&] { return client.calls == 2; }));

            // Adding a client that is already there only makes it due now.
            client.nextAnswer = 100000;
            clock.advance (100);
            ASSERT_TRUE (waitUntil ([&] { return client.calls == 3; }));
            thread.addTimeSliceClient (&client);
            ASSERT_TRUE (waitUntil ([&] { return client.calls == 4; }));
            EXPECT_EQ (thread.getNumClients(), 1);

            thread.moveToFrontOfQueue (&client);
            ASSERT_TRUE (waitUntil ([&] { return client.calls == 5; }));

            thread.removeTimeSliceClient (&client);
            EXPECT_EQ (thread.getNumClients(), 0);
        }
        EXPECT_EQ (client.calls, 5);
    }

    TEST (AppTimeSliceThread, ANegativeAnswerLeavesTheThread)
    {
        AppTimeSliceThread thread ("slices");
        CountingClient leaving (-1), staying (0);
        thread.addTimeSliceClient (&leaving);
        thread.addTimeSliceClient (&staying);
        thread.addTimeSliceClient (nullptr);
        EXPECT_EQ (thread.getNumClients(), 2);
        thread.startThread();

        ASSERT_TRUE (waitUntil ([&] { return thread.getNumClients() == 1 && staying.calls > 10; }));
        EXPECT_EQ (leaving.calls, 1);
        thread.removeTimeSliceClient (&staying);
    }

    TEST (AppTimeSliceThread, RemovingTheClientBeingCalledWaitsForItsTurnToEnd)
    {
        struct BlockingClient : AppTimeSliceClient
        {
            // Only the first turn waits: a further turn is a fault to report, not to hang on.
            int useTimeSlice() override
            {
                if (++calls > 1)
                    return 0;

                inCall = true;
                release.wait (-1);
                inCall = false;
                return 0;
            }

            std::atomic<int> calls { 0 };
            std::atomic<bool> inCall { false };
            juce::WaitableEvent release;
        };

        AppTimeSliceThread thread ("slices");
        BlockingClient client;
        thread.addTimeSliceClient (&client);
        thread.startThread();
        ASSERT_TRUE (waitUntil ([&] { return client.inCall.load(); }));

        std::atomic<bool> removed { false };
        std::thread remover ([&] { thread.removeTimeSliceClient (&client); removed = true; });

        juce::Thread::sleep (50);
        EXPECT_FALSE (removed.load());

        client.release.signal();
        remover.join();
        EXPECT_TRUE (removed.load());
        EXPECT_FALSE (client.inCall.load());
        EXPECT_EQ (thread.getNumClients(), 0);
        EXPECT_EQ (client.calls, 1) << "a client whose removal had begun was given another turn";
    }

    TEST (AppTimeSliceThread, StoppingWaitsForALongTurnInsteadOfKillingIt)
    {
        // Longer than any stop time-out a thread might once have been given.
        struct SlowClient : AppTimeSliceClient
        {
            int useTimeSlice() override
            {
                started = true;
                juce::Thread::sleep (2200);
                finished = true;
                return 0;
            }

            std::atomic<bool> started { false }, finished { false };
        };

        SlowClient client;
        {
            AppTimeSliceThread thread ("slices");
            thread.addTimeSliceClient (&client);
            thread.startThread();
            ASSERT_TRUE (waitUntil ([&] { return client.started.load(); }));
        }
        EXPECT_TRUE (client.finished.load());
    }

    TEST (AppTimeSliceThread, AClientMayRemoveItselfDuringItsTurn)
    {
        struct SelfRemovingClient : AppTimeSliceClient
        {
            explicit SelfRemovingClient (AppTimeSliceThread& t) : thread (t) {}

            int useTimeSlice() override
            {
                ++calls;
                thread.removeTimeSliceClient (this);
                return 0;
            }

            AppTimeSliceThread& thread;
            std::atomic<int> calls { 0 };
        };

        AppTimeSliceThread thread ("slices");
        SelfRemovingClient client (thread);
        CountingClient other (0);
        thread.addTimeSliceClient (&client);
        thread.addTimeSliceClient (&other);
        thread.startThread();

        ASSERT_TRUE (waitUntil ([&] { return other.calls > 10; }));
        EXPECT_EQ (client.calls, 1);
        EXPECT_EQ (thread.getNumClients(), 1);
        thread.removeTimeSliceClient (&other);
    }
}
