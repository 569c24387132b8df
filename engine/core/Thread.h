#pragma once

#include "engine/core/Event.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>

namespace kvn
{
    /** Base of every engine worker thread (CPU workers, the sound and file-system threads).

        The body, process(), loops while isRunning() and sleeps in waitForSignal() when it has
        nothing to do. Threads stop cooperatively: stop() clears the running flag, wakes the
        body through its auto-reset event and joins the thread; a body must therefore check
        isRunning() after every wake-up and never block elsewhere for long.

        Derived classes call stop() in their own destructor, before their members go away.
    */
    class Thread_t
    {
    public:
        /** Stack size of every engine thread. */
        static constexpr std::size_t stackSize = 1048576;

        Thread_t() = default;

        /** Stops and joins the thread if it still runs. */
        virtual ~Thread_t();

        Thread_t (const Thread_t&) = delete;
        Thread_t& operator= (const Thread_t&) = delete;

        /** Starts the thread; returns 0 when it is already running or cannot be created. */
        int start();

        /** Asks the body to end, wakes it and waits until it has; returns 1 when it was running. */
        int stop();

        /** Wakes the body of a running thread; returns 1 when it was waiting. A wake-up sent
            just before the body starts to wait is kept, so it is never lost. */
        int signal();

        /** True from start() until the body returns or stop() is called. */
        bool isRunning() const noexcept     { return running.load() != 0; }

        /** True while the body sleeps in waitForSignal(). */
        bool isWaiting() const noexcept     { return waiting.load() != 0; }

    protected:
        /** The thread body. */
        virtual int process() = 0;

        /** Sleeps until signal() or the event is set; for the body only. */
        void waitForSignal();

        /** The thread's auto-reset event, for producers that set it directly. */
        Event& getEvent() noexcept          { return event; }

    private:
        static void* entry (void* self);
        void join();

        pthread_t thread {};
        bool hasThread = false;
        Event event;
        std::atomic<std::int32_t> running { 0 };
        std::atomic<std::int32_t> waiting { 0 };
    };
}
