#pragma once

#include <condition_variable>
#include <mutex>

namespace kvn
{
    /** An auto-reset event: set() lets exactly one wait() through, and a set() that comes
        before the wait() is kept until then, so a wake-up can never be lost.
    */
    class Event
    {
    public:
        Event() = default;

        Event (const Event&) = delete;
        Event& operator= (const Event&) = delete;

        /** Signals the event; one waiter (present or next) passes. */
        void set();

        /** Blocks until the event is signalled, then resets it. */
        void wait();

        /** Like wait(), but gives up after the given milliseconds; returns whether it was signalled. */
        bool waitFor (int milliseconds);

    private:
        std::mutex mutex;
        std::condition_variable condition;
        bool signalled = false;
    };
}
