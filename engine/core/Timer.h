#pragma once

#include <cstdint>

namespace kvn
{
    /** The engine's microsecond clock for frame times and profiles, and a stopwatch on it. */
    class Timer
    {
    public:
        /** Microseconds since the first call in the process (monotonic). */
        static std::int64_t getTime() noexcept;

        /** getTime() in seconds. */
        static double getSeconds() noexcept     { return (double) getTime() / 1000000.0; }

        /** Starts the stopwatch; returns the start time. */
        std::int64_t begin() noexcept           { startTime = getTime(); return startTime; }

        /** Microseconds since begin(). */
        std::int64_t end() const noexcept       { return getTime() - startTime; }

    private:
        std::int64_t startTime = 0;
    };

    /** Sleeps microseconds / 1000 whole milliseconds; below 1000 it only yields the processor. */
    void usleep (int microseconds) noexcept;

    /** Seconds since 1970-01-01 UTC. */
    std::int64_t time() noexcept;
}
