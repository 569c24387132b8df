#pragma once

#include <atomic>

namespace pvl::test
{
    /** Counts heap allocations made on threads that opted in (the test executable replaces the
        global operator new). */
    struct AllocationCounter
    {
        /** Allocations counted so far. */
        static std::atomic<long> count;

        /** Counts allocations on the calling thread while alive. */
        struct Scope
        {
            Scope() noexcept;
            ~Scope();
        };
    };
}
