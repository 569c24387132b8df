#include "engine/core/CPUExt.h"
#include "engine/core/CPUShaderObject.h"
#include "engine/core/CPUThread.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace kvn
{
    namespace
    {
        /** Counts how often each item ran, and on which thread. */
        struct Counter
        {
            explicit Counter (int n) : runs (new std::atomic<int>[(size_t) n]), threads ((size_t) n), items (n)
            {
                for (int i = 0; i < n; ++i)
                    runs[i] = 0;
            }

            void item (int index, int count)
            {
                EXPECT_EQ (count, items);
                threads[(size_t) index] = std::this_thread::get_id();
                runs[index]++;
            }

            void slowItem (int index, int count)
            {
                std::this_thread::sleep_for (std::chrono::microseconds (200));
                item (index, count);
            }

            bool eachRanOnce() const
            {
                for (int i = 0; i < items; ++i)
                    if (runs[i].load() != 1)
                        return false;

                return true;
            }

            std::unique_ptr<std::atomic<int>[]> runs;
            std::vector<std::thread::id> threads;
            int items;
        };

        /** Runs one counted job per item: the async form of the same counting. */
        struct AsyncItem
        {
            void run (int, int)     { counter->item (index, counter->items); }

            Counter* counter = nullptr;
            int index = 0;
        };

        bool waitUntilIdle()
        {
            for (int i = 0; i < 40000 && CPUExt::isBusy() != 0; ++i)
                std::this_thread::sleep_for (std::chrono::microseconds (250));

            return CPUExt::isBusy() == 0;
        }

        /** Starts the pools for a test and always stops them. */
        struct ScopedPools
        {
            explicit ScopedPools (int processors)   { result = CPUExt::init (processors); }
            ~ScopedPools()                          { CPUExt::shutdown(); }
            int result;
        };
    }

    TEST (EngineCPUExt, PoolSizesFollowTheProcessorCount)
    {
        const std::pair<int, std::pair<int, int>> cases[] = {
            { 1, { 0, 1 } }, { 2, { 1, 2 } }, { 8, { 7, 8 } }, { 40, { 32, 32 } }, { 0, { 0, 0 } },
        };

        for (const auto& [processors, counts] : cases)
        {
            const ScopedPools pools (processors);
            EXPECT_EQ (pools.result, 1);
            EXPECT_EQ (CPUExt::getNumSyncThreads(), counts.first) << processors;
            EXPECT_EQ (CPUExt::getNumAsyncThreads(), counts.second) << processors;
            EXPECT_EQ (CPUExt::isBusy(), 0);
        }

        EXPECT_EQ (CPUExt::getNumSyncThreads(), 0);
        EXPECT_EQ (CPUExt::shutdown(), 1);
    }

    TEST (EngineCPUExt, EverySyncItemRunsExactlyOnce)
    {
        for (const int workers : { 1, 3, 8 })
        {
            const ScopedPools pools (workers + 1);
            ASSERT_EQ (CPUExt::getNumSyncThreads(), workers);

            for (const int items : { 10, 40, 1000 })
            {
                Counter counter (items);
                CPUShaderObject0<Counter> job (&counter, &Counter::item);

                CPUExt::runSync (&job, items);
                ASSERT_TRUE (waitUntilIdle());
                EXPECT_EQ (job.isRunning(), 0);
                EXPECT_TRUE (counter.eachRanOnce()) << workers << " workers, " << items << " items";

                // the caller runs what is left after every worker got a whole chunk
                const int chunk = (items + workers) / (workers + 1);
                for (int i = workers * chunk; i < items; ++i)
                    EXPECT_EQ (counter.threads[(size_t) i], std::this_thread::get_id());
            }
        }
    }

    TEST (EngineCPUExt, SyncItemsAreSplitInChunks)
    {
        const ScopedPools pools (4);     // 3 sync workers
        Counter counter (10);
        CPUShaderObject0<Counter> job (&counter, &Counter::item);

        CPUExt::runSync (&job, 10);
        ASSERT_TRUE (waitUntilIdle());
        ASSERT_TRUE (counter.eachRanOnce());

        // chunk 3: items 0-2, 3-5 and 6-8 on the workers, 9 on the caller
        for (int chunk = 0; chunk < 3; ++chunk)
        {
            EXPECT_EQ (counter.threads[(size_t) chunk * 3], counter.threads[(size_t) chunk * 3 + 2]);
            EXPECT_NE (counter.threads[(size_t) chunk * 3], std::this_thread::get_id());
        }

        EXPECT_NE (counter.threads[0], counter.threads[3]);
        EXPECT_EQ (counter.threads[9], std::this_thread::get_id());

        // leaving every worker out runs everything on the caller
        Counter alone (5);
        CPUShaderObject0<Counter> aloneJob (&alone, &Counter::item);
        CPUExt::runSync (&aloneJob, 5, 3);
        EXPECT_EQ (aloneJob.isRunning(), 0);
        EXPECT_TRUE (alone.eachRanOnce());

        for (const auto& id : alone.threads)
            EXPECT_EQ (id, std::this_thread::get_id());
    }

    TEST (EngineCPUExt, OneProcessorRunsSyncWorkOnTheCaller)
    {
        const ScopedPools pools (1);
        Counter counter (8);
        CPUShaderObject0<Counter> job (&counter, &Counter::item);

        CPUExt::runSync (&job, 8);
        EXPECT_EQ (job.isRunning(), 0) << "no sync worker: every flag is 0 on return";
        EXPECT_TRUE (counter.eachRanOnce());
    }

    TEST (EngineCPUExt, EveryAsyncJobRunsExactlyOnce)
    {
        for (const int workers : { 1, 3, 8 })
        {
            const ScopedPools pools (workers);
            ASSERT_EQ (CPUExt::getNumAsyncThreads(), workers);

            for (const int jobs : { 10, 40, 1000 })
            {
                Counter counter (jobs);
                std::vector<AsyncItem> items ((size_t) jobs);
                std::vector<std::unique_ptr<CPUShaderObject0<AsyncItem>>> shaders;

                for (int i = 0; i < jobs; ++i)
                {
                    items[(size_t) i] = { &counter, i };
                    shaders.push_back (std::make_unique<CPUShaderObject0<AsyncItem>> (&items[(size_t) i], &AsyncItem::run));
                    CPUExt::runAsync (shaders.back().get());
                }

                ASSERT_TRUE (waitUntilIdle());
                EXPECT_TRUE (counter.eachRanOnce()) << workers << " workers, " << jobs << " jobs";

                for (const auto& s : shaders)
                    EXPECT_EQ (s->isRunning(), 0);
            }
        }
    }

    TEST (EngineCPUExt, StoppingWhileJobsRunLosesNone)
    {
        for (const int workers : { 1, 3, 8 })
        {
            Counter syncCounter (200), asyncCounter (300);
            CPUShaderObject0<Counter> syncJob (&syncCounter, &Counter::slowItem);
            std::vector<AsyncItem> items (300);
            std::vector<std::unique_ptr<CPUShaderObject0<AsyncItem>>> shaders;

            ASSERT_EQ (CPUExt::init (workers + 1), 1);
            CPUExt::runSync (&syncJob, 200);

            for (int i = 0; i < 300; ++i)
            {
                items[(size_t) i] = { &asyncCounter, i };
                shaders.push_back (std::make_unique<CPUShaderObject0<AsyncItem>> (&items[(size_t) i], &AsyncItem::run));
                CPUExt::runAsync (shaders.back().get());
            }

            // no wait: the workers are still busy with their queues
            EXPECT_EQ (CPUExt::shutdown(), 1);
            EXPECT_EQ (CPUExt::isBusy(), 0);
            EXPECT_TRUE (syncCounter.eachRanOnce()) << workers;
            EXPECT_TRUE (asyncCounter.eachRanOnce()) << workers;
            EXPECT_EQ (syncJob.isRunning(), 0);
        }
    }

    TEST (EngineCPUExt, AsyncJobsGoToTheLeastLoadedWorker)
    {
        struct Blocker
        {
            void run (int, int)
            {
                thread = std::this_thread::get_id();
                started = true;

                while (! gate->load())
                    std::this_thread::sleep_for (std::chrono::microseconds (100));
            }

            std::atomic<bool>* gate = nullptr;
            std::atomic<bool> started { false };
            std::thread::id thread;
        };

        const ScopedPools pools (3);
        std::atomic<bool> gate { false };
        Blocker a, b, c;
        a.gate = b.gate = c.gate = &gate;
        CPUShaderObject0<Blocker> jobA (&a, &Blocker::run), jobB (&b, &Blocker::run), jobC (&c, &Blocker::run);

        CPUExt::runAsync (&jobA);       // queues 0, 0, 0: the lowest index
        for (int i = 0; i < 20000 && ! a.started; ++i)
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        ASSERT_TRUE (a.started.load());

        CPUExt::runAsync (&jobB);       // worker 0 has taken its job: 0, 0, 0 again
        CPUExt::runAsync (&jobC);       // 1, 0, 0: worker 1

        gate = true;
        ASSERT_TRUE (waitUntilIdle());
        EXPECT_EQ (b.thread, a.thread);
        EXPECT_NE (c.thread, a.thread);
        EXPECT_NE (c.thread, std::thread::id());
    }

    TEST (EngineCPUExt, JobsCarryTheirArguments)
    {
        struct Target
        {
            void add (int index, int count, float scale, int* out)     { out[index] = (int) (scale * (float) (index + count)); }
        };

        Target target;
        int results[4] = {};
        CPUShaderObject2<Target, float, int*> job (&target, &Target::add, 1.0f, nullptr);
        EXPECT_EQ (job.getNumArgs(), 2);

        const float scale = 2.0f;
        job.setArgument0 (&scale, 4);
        job.setArgument (1, &results[0]);

        {
            const test::LogCapture log;
            job.setArgument0 (&scale, 8);     // wrong size: refused and logged
            EXPECT_EQ (log.errors.size(), 1u);
        }

        const ScopedPools pools (1);
        CPUExt::runSync (&job, 4);
        EXPECT_EQ (results[0], 8);
        EXPECT_EQ (results[3], 14);
    }

    TEST (EngineCPUThread, QueueOfAFullWorkerMakesTheProducerWait)
    {
        std::atomic<bool> gate { false };
        std::atomic<int> done { 0 };

        struct Gated
        {
            void run (int, int)
            {
                while (! gate->load())
                    std::this_thread::sleep_for (std::chrono::microseconds (100));
                ++*done;
            }

            std::atomic<bool>* gate;
            std::atomic<int>* done;
        };

        Gated gated { &gate, &done };
        CPUShaderObject0<Gated> job (&gated, &Gated::run);

        CPUThread worker;
        ASSERT_EQ (worker.start(), 1);

        for (int i = 0; i < CPUThread::queueSize; ++i)
            worker.addJob (&job, 0, 1);

        std::atomic<bool> producerDone { false };
        std::thread producer ([&]
        {
            worker.addJob (&job, 0, 1);
            worker.addJob (&job, 0, 1);
            producerDone = true;
        });

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        EXPECT_GE (worker.getNumJobs(), CPUThread::queueSize - 1);
        EXPECT_TRUE (worker.isBusy());

        gate = true;
        producer.join();
        EXPECT_TRUE (producerDone.load());
        worker.stop();
        EXPECT_EQ (done.load(), CPUThread::queueSize + 2);
        EXPECT_FALSE (worker.isBusy());

        // a stopped worker runs what it is given on the caller
        worker.addJob (&job, 0, 1);
        EXPECT_EQ (done.load(), CPUThread::queueSize + 3);
    }
}
