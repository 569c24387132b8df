#include "app/BackgroundJobManager.h"

namespace cmn
{
    BackgroundJobManager::BackgroundJobManager()
        : pool (std::make_unique<juce::ThreadPool> (numPoolThreads))
    {
    }

    BackgroundJobManager::~BackgroundJobManager()
    {
        // Jobs are asked to stop and then waited for without a bound: a job that is killed
        // half-way leaves its files and locks in an unknown state. Once no job runs, the pool's
        // idle threads leave at the first wake-up, well within the pool's own stop time-out.
        pool->removeAllJobs (true, -1);
        listeners.clear();
        pool.reset();

        {
            const juce::ScopedLock sl (entriesLock);
            entries.clear();
        }

        stopTimer();
        cancelPendingUpdate();
    }

    void BackgroundJobManager::addProgressSource (ProgressSource* source, const juce::String& name)
    {
        if (source == nullptr)
            return;

        {
            const juce::ScopedLock sl (entriesLock);
            auto* entry = entries.add (new ProgressEntry());
            entry->source = source;
            entry->name = name;
        }

        if (! isTimerRunning())
            startTimer (progressTimerPeriodMs);
    }

    void BackgroundJobManager::removeProgressSource (ProgressSource* source)
    {
        const juce::ScopedLock sl (entriesLock);

        for (int i = entries.size(); --i >= 0;)
            if (entries.getUnchecked (i)->source == source)
                entries.remove (i);
    }

    void BackgroundJobManager::addListener (Listener* listener)       { listeners.add (listener); }
    void BackgroundJobManager::removeListener (Listener* listener)    { listeners.remove (listener); }

    void BackgroundJobManager::timerCallback()
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            if (app->isInitialising())
                return;

        float sum = 0.0f;
        int count = 0;

        {
            const juce::ScopedLock sl (entriesLock);

            for (int i = entries.size(); --i >= 0;)
            {
                auto* entry = entries.getUnchecked (i);

                if (entry->source != nullptr)
                {
                    entry->lastProgress = entry->source->getProgress();
                    sum += entry->lastProgress;
                    ++count;
                }
            }
        }

        const float average = count > 0 ? sum / (float) count : 1.0f;
        const float previous = overallProgress.load();

        // A rise is eased in over several ticks so that the bar moves smoothly; a fall (a new job) shows at once.
        const float progress = average > previous ? (average - previous) * 0.5f + previous : average;
        overallProgress.store (progress);

        if (progress != previous)
            triggerAsyncUpdate();

        if (progress >= 1.0f)
            stopTimer();
    }

    // GCC 12 takes the iterator that juce::ListenerList links into itself during a call for a
    // dangling pointer; it is unlinked before the call returns.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")
    void BackgroundJobManager::handleAsyncUpdate()
    {
        listeners.call ([] (Listener& l) { l.backgroundProgressChanged(); });
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
