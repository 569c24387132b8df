#pragma once

#include "dsp/Fft2StageConvolverBase.h"

#include <atomic>
#include <semaphore>

namespace cmn
{
    /** The two-stage convolver with its long tail computed on its own background thread,
        "CnvlBkgndThread", one tail block ahead of need.

        The hand-over between the processing thread and the background thread takes no lock:
        a job is posted through an atomic state and a semaphore. When the processing thread
        needs a result whose computation the background thread has not even begun (it was not
        scheduled in time), it takes the job back and computes it itself rather than wait on a
        thread it cannot hurry; it waits only for a computation that is already running.
        The destructor stops the thread cooperatively and joins it.
    */
    class Fft2StageConvolver : public Fft2StageConvolverBase
    {
    public:
        /** An empty convolver; starts its background thread. */
        Fft2StageConvolver();

        /** Stops the background thread (after any computation it is running) and joins it. */
        ~Fft2StageConvolver() override;

        /** The thread that computes the long tail. */
        class ConvolverBackgroundThread : public juce::Thread
        {
        public:
            /** Creates the thread for a convolver; it is started by the convolver. */
            explicit ConvolverBackgroundThread (Fft2StageConvolver& owner);

            /** Waits for jobs until asked to exit. */
            void run() override;

        private:
            Fft2StageConvolver& convolver;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConvolverBackgroundThread)
        };

    protected:
        /** Posts the long tail's computation to the background thread. */
        void startBackgroundProcessing() override;

        /** Returns once the last posted computation has finished, taking it over when it has not started. */
        void waitForBackgroundProcessing() override;

    private:
        enum JobState : int { jobDone, jobPending, jobRunning };

        bool claimPendingJob() noexcept;
        void runClaimedJob() noexcept;

        std::atomic<int> jobState { jobDone };
        std::counting_semaphore<> wakeUp { 0 };
        std::unique_ptr<ConvolverBackgroundThread> backgroundThread;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Fft2StageConvolver)
    };
}
