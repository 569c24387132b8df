#include "dsp/Fft2StageConvolver.h"

namespace cmn
{
    Fft2StageConvolver::ConvolverBackgroundThread::ConvolverBackgroundThread (Fft2StageConvolver& owner)
        : juce::Thread ("CnvlBkgndThread"), convolver (owner)
    {
    }

    void Fft2StageConvolver::ConvolverBackgroundThread::run()
    {
        for (;;)
        {
            convolver.wakeUp.acquire();

            if (threadShouldExit())
                return;

            // The processing thread may have taken the job back already; then this wake-up is spent.
            if (convolver.claimPendingJob())
                convolver.runClaimedJob();
        }
    }

    //==============================================================================
    Fft2StageConvolver::Fft2StageConvolver()
        : backgroundThread (std::make_unique<ConvolverBackgroundThread> (*this))
    {
        backgroundThread->startThread (juce::Thread::Priority::high);
    }

    Fft2StageConvolver::~Fft2StageConvolver()
    {
        backgroundThread->signalThreadShouldExit();
        wakeUp.release();
        backgroundThread->stopThread (-1);   // the loop sees the flag after at most one tail block
        backgroundThread.reset();

        // The thread is gone: whatever it left undone is finished here before the buffers go.
        waitForBackgroundProcessing();
    }

    bool Fft2StageConvolver::claimPendingJob() noexcept
    {
        int expected = jobPending;
        return jobState.compare_exchange_strong (expected, jobRunning, std::memory_order_acq_rel);
    }

    void Fft2StageConvolver::runClaimedJob() noexcept
    {
        computeLongTail();
        jobState.store (jobDone, std::memory_order_release);
        jobState.notify_all();
    }

    void Fft2StageConvolver::startBackgroundProcessing()
    {
        jobState.store (jobPending, std::memory_order_release);
        wakeUp.release();
    }

    void Fft2StageConvolver::waitForBackgroundProcessing()
    {
        if (jobState.load (std::memory_order_acquire) == jobDone)
            return;

        if (claimPendingJob())
        {
            runClaimedJob();
            return;
        }

        for (int state = jobState.load (std::memory_order_acquire); state != jobDone;
             state = jobState.load (std::memory_order_acquire))
            jobState.wait (state, std::memory_order_acquire);
    }
}
