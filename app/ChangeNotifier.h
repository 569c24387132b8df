#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <set>

namespace pvl
{
    /** Lets any thread signal a change that listeners then receive on the message thread.

        notifyChanged only raises a flag; a timer on the message thread delivers one notification
        for any number of changes between two ticks. The timer polls every 100 ms while nothing
        happens and every 40 ms while changes keep coming.
    */
    class ChangeNotifier : public juce::Timer
    {
    public:
        /** Receives the notifications of a ChangeNotifier on the message thread. */
        class Listener
        {
        public:
            virtual ~Listener() = default;

            /** Called on the message thread after one or more changes. */
            virtual void changeNotified() = 0;
        };

        ChangeNotifier();
        ~ChangeNotifier() override;

        /** Signals a change; answers whether one was already pending. Any thread, never blocks. */
        bool notifyChanged() noexcept;

        /** Adds a listener (kept by pointer; it must be removed before it is deleted). */
        void addListener (Listener* listener);

        /** Removes a listener; it gets no notification after this, even within the current pass. */
        void removeListener (Listener* listener);

        /** The notifications' delivery; message thread. */
        void timerCallback() override;

        /** The polling periods in milliseconds. */
        static constexpr int idlePeriodMs = 100;
        static constexpr int busyPeriodMs = 40;

    private:
        juce::CriticalSection lock;
        std::set<Listener*> listeners;  // guarded by lock; delivered in address order
        std::atomic<int> pending { 0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeNotifier)
    };
}
