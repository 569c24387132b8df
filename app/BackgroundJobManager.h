#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace cmn
{
    /** The application's pool of threads for long-running background work, with a small tracker
        that averages the progress of registered sources and tells listeners when it changes.
        One per application.
    */
    class BackgroundJobManager : public juce::AsyncUpdater,
                                 public juce::Timer
    {
    public:
        /** Something whose progress the manager averages. */
        class ProgressSource
        {
        public:
            virtual ~ProgressSource() = default;

            /** The progress so far, from 0 to 1. */
            virtual float getProgress() = 0;
        };

        /** Told on the message thread when the overall progress has changed. */
        class Listener
        {
        public:
            virtual ~Listener() = default;

            /** Called after the overall progress has changed. */
            virtual void backgroundProgressChanged() = 0;
        };

        //==============================================================================
        /** Starts the pool's threads, which then wait for jobs. */
        BackgroundJobManager();

        /** Removes every job, asking running ones to stop and waiting until they have, then stops the pool. */
        ~BackgroundJobManager() override;

        /** The pool on which background jobs run; callers add and remove their own jobs. */
        juce::ThreadPool& getThreadPool() noexcept    { return *pool; }

        //==============================================================================
        /** Starts averaging the progress of a source (not owned) and starts the progress timer. */
        void addProgressSource (ProgressSource* source, const juce::String& name);

        /** Stops averaging a source; call before deleting it. */
        void removeProgressSource (ProgressSource* source);

        /** Registers a listener (not owned). */
        void addListener (Listener* listener);

        /** Unregisters a listener. */
        void removeListener (Listener* listener);

        /** The averaged progress, from 0 to 1; 1 when nothing is in progress. */
        float getOverallProgress() const noexcept    { return overallProgress.load(); }

        //==============================================================================
        /** The number of threads in the pool. */
        static constexpr int numPoolThreads = 8;

        /** The period of the progress timer. */
        static constexpr int progressTimerPeriodMs = 100;

        /** @internal */
        void handleAsyncUpdate() override;
        /** @internal */
        void timerCallback() override;

    private:
        struct ProgressEntry
        {
            ProgressSource* source = nullptr;
            juce::String name;
            float lastProgress = 0.0f;
        };

        juce::OwnedArray<ProgressEntry> entries;
        juce::CriticalSection entriesLock;
        std::unique_ptr<juce::ThreadPool> pool;
        juce::ListenerList<Listener> listeners;
        std::atomic<float> overallProgress { 1.0f };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundJobManager)
    };
}
