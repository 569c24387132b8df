#pragma once

#include <atomic>
#include <cstdint>

namespace plat
{
    /** The source of time for every rule that depends on elapsed time (timed saves, batching,
        tap tempo, time-outs), so that tests can drive time without sleeping.

        The system clock is monotonic; a ManualClock moves only when told to.
    */
    class Clock
    {
    public:
        virtual ~Clock() = default;

        /** Milliseconds on a monotonic scale with an arbitrary origin. */
        virtual std::int64_t getMilliseconds() const noexcept = 0;

        /** Milliseconds with sub-millisecond resolution, same origin rules as getMilliseconds. */
        virtual double getMillisecondsHiRes() const noexcept = 0;

        /** Wall-clock time in milliseconds since 1 January 1970 (UTC). */
        virtual std::int64_t getWallTimeMilliseconds() const noexcept = 0;

        //==============================================================================
        /** The clock in force: the system clock unless a test installed another one. */
        static Clock& get() noexcept;

        /** The real system clock. */
        static Clock& getSystem() noexcept;

        /** Installs a clock for the whole process (nullptr goes back to the system clock).
            The caller keeps ownership and must reinstall nullptr before destroying it. */
        static void setCurrent (Clock* clock) noexcept;
    };

    //==============================================================================
    /** A clock that stands still until advanced; for tests. */
    class ManualClock final : public Clock
    {
    public:
        explicit ManualClock (std::int64_t startMs = 1000, std::int64_t wallStartMs = 1700000000000) noexcept
            : nowUs (startMs * 1000), wallOffsetMs (wallStartMs - startMs) {}

        std::int64_t getMilliseconds() const noexcept override  { return nowUs.load() / 1000; }
        double getMillisecondsHiRes() const noexcept override   { return (double) nowUs.load() / 1000.0; }
        std::int64_t getWallTimeMilliseconds() const noexcept override { return getMilliseconds() + wallOffsetMs; }

        /** Moves the clock forward by the given milliseconds. */
        void advance (double milliseconds) noexcept   { nowUs += (std::int64_t) (milliseconds * 1000.0); }

    private:
        std::atomic<std::int64_t> nowUs;
        std::int64_t wallOffsetMs;
    };

    //==============================================================================
    /** Installs a clock for the lifetime of this object, then restores the previous one. */
    class ScopedClock final
    {
    public:
        explicit ScopedClock (Clock& clock) noexcept : previous (&Clock::get()) { Clock::setCurrent (&clock); }
        ~ScopedClock() noexcept { Clock::setCurrent (previous == &Clock::getSystem() ? nullptr : previous); }

        ScopedClock (const ScopedClock&) = delete;
        ScopedClock& operator= (const ScopedClock&) = delete;

    private:
        Clock* previous;
    };
}
