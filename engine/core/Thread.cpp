#include "engine/core/Thread.h"

namespace kvn
{
    Thread_t::~Thread_t()
    {
        stop();
    }

    int Thread_t::start()
    {
        if (running.exchange (1) != 0)
            return 0;

        // A body that returned on its own still has to be reaped before the next run.
        join();

        pthread_attr_t attributes;
        pthread_attr_init (&attributes);
        pthread_attr_setstacksize (&attributes, stackSize);
        const int result = pthread_create (&thread, &attributes, &Thread_t::entry, this);
        pthread_attr_destroy (&attributes);

        if (result != 0)
        {
            running = 0;
            return 0;
        }

        hasThread = true;
        return 1;
    }

    int Thread_t::stop()
    {
        const bool wasRunning = running.exchange (0) != 0;

        if (wasRunning)
        {
            waiting = 0;
            event.set();
        }

        join();
        return wasRunning ? 1 : 0;
    }

    int Thread_t::signal()
    {
        if (! isRunning())
            return 0;

        const bool wasWaiting = waiting.exchange (0) != 0;
        event.set();
        return wasWaiting ? 1 : 0;
    }

    void Thread_t::waitForSignal()
    {
        waiting = 1;
        event.wait();
        waiting = 0;
    }

    void Thread_t::join()
    {
        if (! hasThread)
            return;

        hasThread = false;

        // A body that stops its own thread cannot wait for itself.
        if (pthread_equal (thread, pthread_self()))
            pthread_detach (thread);
        else
            pthread_join (thread, nullptr);
    }

    void* Thread_t::entry (void* self)
    {
        auto* t = static_cast<Thread_t*> (self);

        if (t->running.load() != 0)
            t->process();

        t->running = 0;
        return nullptr;
    }
}
