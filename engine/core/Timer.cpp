#include "engine/core/Timer.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace kvn
{
    namespace
    {
        std::int64_t readMonotonicMicroseconds() noexcept
        {
            timespec now {};
            clock_gettime (CLOCK_MONOTONIC, &now);
            return (std::int64_t) now.tv_sec * 1000000 + now.tv_nsec / 1000;
        }
    }

    std::int64_t Timer::getTime() noexcept
    {
        // Initialised once, thread-safely, by the first caller.
        static const std::int64_t base = readMonotonicMicroseconds();
        return readMonotonicMicroseconds() - base;
    }

    void usleep (int microseconds) noexcept
    {
        const int milliseconds = microseconds / 1000;

        if (milliseconds <= 0)
        {
            sched_yield();
            return;
        }

        timespec remaining { milliseconds / 1000, (long) (milliseconds % 1000) * 1000000L };

        while (nanosleep (&remaining, &remaining) != 0 && errno == EINTR)
        {
        }
    }

    std::int64_t time() noexcept
    {
        return (std::int64_t) std::time (nullptr);
    }
}
