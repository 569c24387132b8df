#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

namespace pvl
{
    /** A fixed-capacity ring of equal-sized elements with one writer and one reader; the count
        is atomic, so the two sides may run on different threads. */
    struct SfRingBuffer
    {
        uint8_t* array = nullptr;
        int32_t capacity = 0;
        std::atomic<int32_t> count { 0 };
        int32_t in = 0;
        int32_t out = 0;
        int32_t elementSize = 0;

        /** A zeroed ring; none for a capacity of 0 or less or a failed allocation. */
        static SfRingBuffer* create (int capacity, int elementSize) noexcept
        {
            if (capacity <= 0 || elementSize <= 0)
                return nullptr;
            auto* r = new (std::nothrow) SfRingBuffer();
            if (r == nullptr)
                return nullptr;
            r->array = new (std::nothrow) uint8_t[(size_t) capacity * (size_t) elementSize];
            if (r->array == nullptr)
            {
                delete r;
                return nullptr;
            }
            std::memset (r->array, 0, (size_t) capacity * (size_t) elementSize);
            r->capacity = capacity;
            r->elementSize = elementSize;
            return r;
        }

        static void destroy (SfRingBuffer* r) noexcept
        {
            if (r == nullptr)
                return;
            delete[] r->array;
            delete r;
        }

        /** The slot k places after the next write slot, or none when the ring would overflow. */
        void* writeSlot (int k) noexcept
        {
            if (k + count.load (std::memory_order_acquire) >= capacity)
                return nullptr;
            const int slot = (in + k) % capacity;
            return array + (size_t) slot * (size_t) elementSize;
        }

        void commit (int n) noexcept
        {
            in += n;
            if (in >= capacity)
                in -= capacity;
            count.fetch_add (n, std::memory_order_release);
        }

        void* readSlot() noexcept
        {
            if (count.load (std::memory_order_acquire) <= 0)
                return nullptr;
            return array + (size_t) out * (size_t) elementSize;
        }

        void advance() noexcept
        {
            if (++out >= capacity)
                out = 0;
            count.fetch_sub (1, std::memory_order_release);
        }
    };
}
