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

    int CPUThread::process()
    {
        for (;;)
        {
            Entry entry;
            bool taken = false;

            {
                const ScopedSpinLock guard (lock);
                const auto read = readIndex.load();

                if (read < writeIndex.load())
                {
                    entry = ring[read % queueSize];
                    readIndex = read + 1;
                    taken = true;
                }
            }

            if (taken)
            {
                entry.job->run (entry.index, entry.count);
                entry.job->finish (entry.index);
                ++doneCount;
                continue;
            }

            // The queue is empty: end once asked to, else sleep until the next item. An item
            // queued after the test above still wakes us, as its event stays set.
            if (! isRunning())
                return 0;

            waitForSignal();
        }
    }
}
