#include "engine/core/CPUThread.h"

#include <thread>

namespace kvn
{
    CPUThread::CPUThread()
        : ring (new Entry[queueSize])
    {
    }

    CPUThread::~CPUThread()
    {
        stop();

        // A worker stopped before its body ever ran leaves its queue behind: those items still
        // have to run exactly once.
        runQueuedItems();
    }

    void CPUThread::addJob (CPUShaderBase* job, int index, int count)
    {
        if (! isRunning())
        {
            job->run (index, count);
            job->finish (index);
            return;
        }

        while (writeIndex.load() - readIndex.load() >= queueSize)
            std::this_thread::yield();

        {
            const ScopedSpinLock guard (lock);
            ring[writeIndex.load() % queueSize] = { index, count, job };
            ++writeIndex;
        }

        getEvent().set();
    }

    bool CPUThread::runQueuedItems()
    {
        bool ranAny = false;

        for (;;)
        {
            Entry entry;

            {
                const ScopedSpinLock guard (lock);
                const auto read = readIndex.load();

                if (read >= writeIndex.load())
                    return ranAny;

                entry = ring[read % queueSize];
                readIndex = read + 1;
            }

            entry.job->run (entry.index, entry.count);
            entry.job->finish (entry.index);
            ++doneCount;
            ranAny = true;
        }
    }

    int CPUThread::process()
    {
        for (;;)
        {
            if (runQueuedItems())
                continue;

            // The queue is empty: end once asked to, else sleep until the next item. An item
            // queued after the test above still wakes us, as its event stays set.
            if (! isRunning())
                return 0;

            waitForSignal();
        }
    }
}
