#pragma once

#include "engine/core/CPUShaderBase.h"
#include "engine/core/SpinLock.h"
#include "engine/core/Thread.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace kvn
{
    /** One worker of the CPU pools: a thread with a ring of up to 512 queued job items, which it
        runs in order. Stopping it lets it finish every item already queued.
    */
    class CPUThread : public Thread_t
    {
    public:
        /** Most items a worker holds queued. */
        static constexpr int queueSize = 512;

        CPUThread();

        /** Finishes the queued items, then stops and joins the thread. */
        ~CPUThread() override;

        /** Queues item index of count of job and wakes the worker; waits while the queue is full.
            A worker that is not running runs the item on the calling thread instead. */
        void addJob (CPUShaderBase* job, int index, int count);

        /** Items queued and not yet taken. */
        int getNumJobs() const noexcept     { return (int) (writeIndex.load() - readIndex.load()); }

        /** True while any queued item is not finished. */
        bool isBusy() const noexcept        { return doneCount.load() != writeIndex.load(); }

    protected:
        int process() override;

    private:
        /** Runs every queued item on the calling thread; answers whether there was one. */
        bool runQueuedItems();

        struct Entry
        {
            std::int32_t index = 0;
            std::int32_t count = 0;
            CPUShaderBase* job = nullptr;
        };

        SpinLock lock;
        std::atomic<std::int64_t> readIndex { 0 };
        std::atomic<std::int64_t> writeIndex { 0 };
        std::atomic<std::int64_t> doneCount { 0 };
        std::unique_ptr<Entry[]> ring;
    };
}
