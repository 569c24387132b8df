#include "engine/core/Event.h"

#include <chrono>

namespace kvn
{
    void Event::set()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            signalled = true;
        }

        condition.notify_one();
    }

    void Event::wait()
    {
        std::unique_lock<std::mutex> lock (mutex);
        condition.wait (lock, [this] { return signalled; });
        signalled = false;
    }

    bool Event::waitFor (int milliseconds)
    {
        std::unique_lock<std::mutex> lock (mutex);

        if (! condition.wait_for (lock, std::chrono::milliseconds (milliseconds), [this] { return signalled; }))
            return false;

        signalled = false;
        return true;
    }
}
