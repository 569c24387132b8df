#include "engine/core/CPUExt.h"
#include "engine/core/CPUThread.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <memory>

namespace kvn
{
    namespace
    {
        struct Pools
        {
            bool initialised = false;
            int numSync = 0;
            int numAsync = 0;
            std::unique_ptr<CPUThread> sync[CPUExt::maxThreads];
            std::unique_ptr<CPUThread> async[CPUExt::maxThreads];
        };

        Pools pools;

        bool startWorker (std::unique_ptr<CPUThread>& slot)
        {
            slot = std::make_unique<CPUThread>();
            return slot->start() != 0;
        }
    }

    int CPUExt::init (int numProcessors)
    {
        shutdown();
        pools.initialised = true;

        pools.numSync = std::clamp (numProcessors - 1, 0, maxThreads);

        for (int i = 0; i < pools.numSync; ++i)
        {
            if (! startWorker (pools.sync[i]))
            {
                Log::error ("CPUExt::init(): can't run sync thread\n");
                shutdown();
                return 0;
            }
        }

        pools.numAsync = std::clamp (numProcessors, 0, maxThreads);

        for (int i = 0; i < pools.numAsync; ++i)
        {
            if (! startWorker (pools.async[i]))
            {
                Log::error ("CPUExt::init(): can't run async thread\n");
                shutdown();
                return 0;
            }
        }

        return 1;
    }

    int CPUExt::shutdown()
    {
        if (! pools.initialised)
            return 1;

        pools.initialised = false;

        for (auto& worker : pools.sync)
            worker.reset();

        pools.numSync = 0;

        for (auto& worker : pools.async)
            worker.reset();

        pools.numAsync = 0;
        return 1;
    }

    int CPUExt::getNumSyncThreads() noexcept    { return pools.numSync; }
    int CPUExt::getNumAsyncThreads() noexcept   { return pools.numAsync; }

    int CPUExt::isBusy() noexcept
    {
        for (int i = 0; i < pools.numSync; ++i)
            if (pools.sync[i]->isBusy())
                return 1;

        for (int i = 0; i < pools.numAsync; ++i)
            if (pools.async[i]->isBusy())
                return 1;

        return 0;
    }

    void CPUExt::runSync (CPUShaderBase* job, int count, int leaveOut)
    {
        if (job == nullptr || count <= 0)
            return;

        job->beginItems (count);
        split (job, count, leaveOut);
    }

    void CPUExt::runSyncUntracked (CPUShaderBase* job, int count, int leaveOut)
    {
        if (job != nullptr && count > 0)
            split (job, count, leaveOut);
    }

    void CPUExt::split (CPUShaderBase* job, int count, int leaveOut)
    {
        const int workers = std::max (pools.numSync - leaveOut, 0);
        const int chunk = (count + workers) / (workers + 1);
        int i = 0;

        for (int w = 0; w < workers && i < count; ++w)
            for (int k = 0; k < chunk && i < count; ++k, ++i)
                pools.sync[w]->addJob (job, i, count);

        for (; i < count; ++i)
        {
            job->run (i, count);
            job->finish (i);
        }
    }

    void CPUExt::runAsync (CPUShaderBase* job)
    {
        if (job == nullptr)
            return;

        job->beginItems (1);
        queueAsync (job);
    }

    void CPUExt::runAsyncUntracked (CPUShaderBase* job)
    {
        if (job != nullptr)
            queueAsync (job);
    }

    void CPUExt::queueAsync (CPUShaderBase* job)
    {
        if (pools.numAsync == 0)
        {
            job->run (0, 1);
            job->finish (0);
            return;
        }

        int best = 0;

        for (int i = 1; i < pools.numAsync; ++i)
            if (pools.async[i]->getNumJobs() < pools.async[best]->getNumJobs())
                best = i;

        pools.async[best]->addJob (job, 0, 1);
    }
}
