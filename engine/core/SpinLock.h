#pragma once

#include <atomic>
#include <cstdint>

namespace kvn
{
    /** A lock for short list operations shared between engine threads: one 32-bit integer taken
        by compare-and-swap 0 to 1 and released by storing 0. Waiters spin; never hold it across
        anything that blocks.
    */
    class SpinLock
    {
    public:
        constexpr SpinLock() noexcept = default;

        SpinLock (const SpinLock&) = delete;
        SpinLock& operator= (const SpinLock&) = delete;

        /** Takes the lock, spinning until it is free. */
        void lock() noexcept
        {
            for (;;)
            {
                std::int32_t expected = 0;

                if (state.compare_exchange_weak (expected, 1, std::memory_order_seq_cst))
                    return;

                while (state.load (std::memory_order_relaxed) != 0)
                    pause();
            }
        }

        /** Takes the lock when it is free; returns whether it did. */
        bool tryLock() noexcept
        {
            std::int32_t expected = 0;
            return state.compare_exchange_strong (expected, 1, std::memory_order_seq_cst);
        }

        /** Releases the lock; only its holder may call this. */
        void unlock() noexcept               { state.store (0, std::memory_order_seq_cst); }

        /** True while some thread holds the lock. */
        bool isLocked() const noexcept       { return state.load() != 0; }

    private:
        static void pause() noexcept
        {
           #if defined (__x86_64__) || defined (__i386__)
            __builtin_ia32_pause();
           #endif
        }

        std::atomic<std::int32_t> state { 0 };
    };

    //==============================================================================
    /** Holds a SpinLock for the lifetime of the guard. */
    class ScopedSpinLock
    {
    public:
        explicit ScopedSpinLock (SpinLock& l) noexcept : lock (l)   { lock.lock(); }
        ~ScopedSpinLock()                                           { lock.unlock(); }

        ScopedSpinLock (const ScopedSpinLock&) = delete;
        ScopedSpinLock& operator= (const ScopedSpinLock&) = delete;

    private:
        SpinLock& lock;
    };
}
