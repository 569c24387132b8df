#include "app/ChangeNotifier.h"

namespace pvl
{
    ChangeNotifier::ChangeNotifier()
    {
        startTimer (idlePeriodMs);
    }

    ChangeNotifier::~ChangeNotifier()
    {
        stopTimer();
        const juce::ScopedLock sl (lock);
        listeners.clear();
    }

    bool ChangeNotifier::notifyChanged() noexcept
    {
        return pending.exchange (1) != 0;
    }

    void ChangeNotifier::addListener (Listener* listener)
    {
        jassert (listener != nullptr);
        const juce::ScopedLock sl (lock);
        listeners.insert (listener);
    }

    void ChangeNotifier::removeListener (Listener* listener)
    {
        const juce::ScopedLock sl (lock);
        listeners.erase (listener);
    }

    void ChangeNotifier::timerCallback()
    {
        int expected = 1;
        if (! pending.compare_exchange_strong (expected, 0))
        {
            if (getTimerInterval() != idlePeriodMs)
                startTimer (idlePeriodMs);
            return;
        }

        // The lock is held while the listeners run (it is re-entrant, so they may add or remove
        // listeners); one removed during this pass is skipped.
        const juce::ScopedLock sl (lock);
        const auto snapshot = listeners;

        for (auto* listener : snapshot)
            if (listeners.count (listener) != 0)
                listener->changeNotified();

        if (getTimerInterval() != busyPeriodMs)
            startTimer (busyPeriodMs);
    }
}
