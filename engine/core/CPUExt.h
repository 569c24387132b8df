#pragma once

#include "engine/core/CPUShaderBase.h"

namespace kvn
{
    /** The pools of CPU worker threads that spread engine work over the processor cores.

        Sync workers share the items of one runSync() call with the calling thread, which takes
        the last share itself; async workers take single background jobs. init() is given the
        processor count p and starts p - 1 sync and p async workers (at most 32 each).

        The pools are driven from one thread (the engine's render thread): init, shutdown,
        runSync and runAsync are not called concurrently. shutdown() lets every worker finish
        what it has queued before it ends.
    */
    class CPUExt
    {
    public:
        /** Most workers of each pool. */
        static constexpr int maxThreads = 32;

        /** Starts the pools for p processors; 1 on success, 0 (pools stopped) when a worker
            cannot be started. */
        static int init (int numProcessors);

        /** Finishes the queued items, stops every worker and empties the pools; returns 1. */
        static int shutdown();

        static int getNumSyncThreads() noexcept;
        static int getNumAsyncThreads() noexcept;

        /** 1 while any worker of either pool has an item queued or running. */
        static int isBusy() noexcept;

        /** Splits count items of job over the sync workers (leaving leaveOut of them idle) and
            the calling thread, which runs the last share before returning; does not wait for
            the workers. Every item flag is set first and cleared as its item finishes. */
        static void runSync (CPUShaderBase* job, int count, int leaveOut = 0);

        /** Queues job as item 0 of 1 on the least loaded async worker (on the calling thread
            when there is none). */
        static void runAsync (CPUShaderBase* job);

        /** runSync without touching the job's item flags. */
        static void runSyncUntracked (CPUShaderBase* job, int count, int leaveOut = 0);

        /** runAsync without touching the job's item flags. */
        static void runAsyncUntracked (CPUShaderBase* job);

    private:
        static void split (CPUShaderBase* job, int count, int leaveOut);
        static void queueAsync (CPUShaderBase* job);
    };
}
