#include <gtest/gtest.h>

#include "app/BackgroundJobManager.h"
#include "support/TestHelpers.h"

#include <atomic>

namespace
{
    using cmn::BackgroundJobManager;

    struct FixedProgress : BackgroundJobManager::ProgressSource
    {
        explicit FixedProgress (float p) : progress (p) {}
        float getProgress() override    { return progress; }
        float progress;
    };

    struct CountingListener : BackgroundJobManager::Listener
    {
        void backgroundProgressChanged() override    { ++notifications; }
        int notifications = 0;
    };

    TEST (BackgroundJobManager, ProgressRisesHalfWayPerTickAndFallsAtOnce)
    {
        BackgroundJobManager manager;
        CountingListener listener;
        manager.addListener (&listener);
        EXPECT_FLOAT_EQ (manager.getOverallProgress(), 1.0f);

        FixedProgress a (0.2f), b (0.4f);
        manager.addProgressSource (&a, "a");
        manager.addProgressSource (&b, "b");
        EXPECT_TRUE (manager.isTimerRunning());

        manager.timerCallback();
        EXPECT_FLOAT_EQ (manager.getOverallProgress(), 0.3f) << "a fall is taken in full";

        a.progress = 1.0f;
        b.progress = 0.8f;                         // average 0.9
        manager.timerCallback();
        EXPECT_FLOAT_EQ (manager.getOverallProgress(), 0.6f);
        manager.timerCallback();
        EXPECT_FLOAT_EQ (manager.getOverallProgress(), 0.75f);

        b.progress = 0.0f;                         // average 0.5
        manager.timerCallback();
        EXPECT_FLOAT_EQ (manager.getOverallProgress(), 0.5f);

        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return listener.notifications > 0; }));

        manager.removeProgressSource (&a);
        manager.removeProgressSource (&b);
        manager.timerCallback();                   // no sources: the rise starts towards 1
        EXPECT_FLOAT_EQ (manager.getOverallProgress(), 0.75f);

        for (int i = 0; i < 40 && manager.isTimerRunning(); ++i)
            manager.timerCallback();

        EXPECT_FLOAT_EQ (manager.getOverallProgress(), 1.0f);
        EXPECT_FALSE (manager.isTimerRunning()) << "the timer stops once everything is done";
        manager.removeListener (&listener);
    }

    TEST (BackgroundJobManager, PoolRunsJobsAndShutDownWaitsForThemToStop)
    {
        struct Job : juce::ThreadPoolJob
        {
            Job() : juce::ThreadPoolJob ("test job") {}

            JobStatus runJob() override
            {
                started = true;
                while (! shouldExit())
                    juce::Thread::sleep (5);

                // Cleaning up after the stop request must be allowed to finish.
                juce::Thread::sleep (700);
                finished = true;
                return jobHasFinished;
            }

            std::atomic<bool> started { false }, finished { false };
        };

        struct QuickJob : juce::ThreadPoolJob
        {
            QuickJob() : juce::ThreadPoolJob ("quick job") {}
            JobStatus runJob() override    { ran = true; return jobHasFinished; }
            std::atomic<bool> ran { false };
        };

        Job longJob;
        QuickJob quickJob;
        {
            BackgroundJobManager manager;
            EXPECT_EQ (manager.getThreadPool().getNumThreads(), BackgroundJobManager::numPoolThreads);

            manager.getThreadPool().addJob (&quickJob, false);
            ASSERT_TRUE (manager.getThreadPool().waitForJobToFinish (&quickJob, 5000));
            EXPECT_TRUE (quickJob.ran.load());

            manager.getThreadPool().addJob (&longJob, false);
            ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return longJob.started.load(); }));
        }
        EXPECT_TRUE (longJob.finished.load());
    }
}
