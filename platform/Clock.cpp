#include "platform/Clock.h"

#include <chrono>

namespace plat
{
    namespace
    {
        class SystemClock final : public Clock
        {
        public:
            std::int64_t getMilliseconds() const noexcept override
            {
                using namespace std::chrono;
                return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
            }

            double getMillisecondsHiRes() const noexcept override
            {
                using namespace std::chrono;
                return duration<double, std::milli> (steady_clock::now().time_since_epoch()).count();
            }

            std::int64_t getWallTimeMilliseconds() const noexcept override
            {
                using namespace std::chrono;
                return duration_cast<milliseconds> (system_clock::now().time_since_epoch()).count();
            }
        };

        SystemClock systemClock;
        std::atomic<Clock*> currentClock { nullptr };
    }

    Clock& Clock::getSystem() noexcept  { return systemClock; }

    Clock& Clock::get() noexcept
    {
        auto* c = currentClock.load (std::memory_order_acquire);
        return c != nullptr ? *c : systemClock;
    }

    void Clock::setCurrent (Clock* clock) noexcept
    {
        currentClock.store (clock, std::memory_order_release);
    }
}
