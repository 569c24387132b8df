#pragma once

#include "engine/core/SpinLock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace kvn
{
    /** A process-wide pool of storage for objects of one script type, in pages of 128 objects.

        Free slots of a page form a list threaded through their first byte. Allocation takes the
        page used last while it has room; release searches outward from the page released into
        last. When the last live object is released, every page and the page table are freed,
        so a pool whose objects are all gone holds no memory. One spin lock guards the pool;
        objects may be allocated and released from any thread.
    */
    template <typename T>
    class ObjectPool
    {
    public:
        static constexpr int objectsPerPage = 128;

        static void* allocate()
        {
            std::lock_guard<SpinLock> hold (lock);

            if (allocationCache < 0 || pages[allocationCache].freeCount == 0)
            {
                allocationCache = -1;

                for (int i = 0; i < count && allocationCache < 0; ++i)
                    if (pages[i].freeCount > 0)
                        allocationCache = i;

                if (allocationCache < 0)
                    addPage();
            }

            Page& page = pages[allocationCache];
            std::uint8_t* slot = page.start + (std::size_t) page.firstFree * slotSize;
            page.firstFree = *slot;
            --page.freeCount;
            ++live;
            return slot;
        }

        static void release (void* object) noexcept
        {
            if (object == nullptr)
                return;

            std::lock_guard<SpinLock> hold (lock);
            auto* p = static_cast<std::uint8_t*> (object);
            const int found = findPage (p);

            // Storage from elsewhere is left alone rather than threaded into a page.
            if (found < 0)
                return;

            releaseCache = found;
            Page& page = pages[found];
            *p = page.firstFree;
            page.firstFree = (std::uint8_t) ((std::size_t) (p - page.start) / slotSize);
            ++page.freeCount;

            if (--live == 0)
                freeAll();
        }

        /** Pages in use, the page table's capacity and the objects handed out. */
        static int getNumPages() noexcept           { std::lock_guard<SpinLock> hold (lock); return count; }
        static int getTableCapacity() noexcept      { std::lock_guard<SpinLock> hold (lock); return capacity; }
        static int getNumLive() noexcept            { std::lock_guard<SpinLock> hold (lock); return live; }

    private:
        struct Page
        {
            std::uint8_t* start;
            std::uint8_t* end;
            std::uint8_t firstFree;
            std::uint8_t freeCount;
        };

        static constexpr std::size_t slotSize = sizeof (T) > 0 ? sizeof (T) : 1;

        static inline SpinLock lock;
        static inline Page* pages = nullptr;
        static inline int capacity = 0;
        static inline int count = 0;
        static inline int live = 0;
        static inline int allocationCache = -1;
        static inline int releaseCache = -1;

        static void addPage()
        {
            if (count == capacity)
            {
                const int grown = 2 * capacity + 1;
                auto* table = static_cast<Page*> (std::malloc (sizeof (Page) * (std::size_t) grown));

                if (table == nullptr)
                    throw std::bad_alloc();

                for (int i = 0; i < count; ++i)
                    table[i] = pages[i];

                std::free (pages);
                pages = table;
                capacity = grown;
            }

            auto* start = static_cast<std::uint8_t*> (std::malloc (slotSize * objectsPerPage));

            if (start == nullptr)
                throw std::bad_alloc();

            for (int i = 0; i < objectsPerPage - 1; ++i)
                start[(std::size_t) i * slotSize] = (std::uint8_t) (i + 1);

            pages[count] = { start, start + slotSize * objectsPerPage, 0, (std::uint8_t) objectsPerPage };
            allocationCache = count++;
            releaseCache = -1;
        }

        static bool holds (const Page& page, const std::uint8_t* p) noexcept
        {
            return p >= page.start && p < page.end;
        }

        static int findPage (const std::uint8_t* p) noexcept
        {
            if (count == 0)
                return -1;

            const int from = releaseCache >= 0 ? releaseCache : count / 2;

            if (holds (pages[from], p))
                return from;

            for (int step = 1; step < count; ++step)
            {
                if (from - step >= 0 && holds (pages[from - step], p))
                    return from - step;

                if (from + step < count && holds (pages[from + step], p))
                    return from + step;
            }

            return -1;
        }

        static void freeAll() noexcept
        {
            for (int i = 0; i < count; ++i)
                std::free (pages[i].start);

            std::free (pages);
            pages = nullptr;
            capacity = count = live = 0;
            allocationCache = releaseCache = -1;
        }
    };

    /** Base that sends a type's class-level allocation through its pool; storage of another
        size (a type derived from it) comes from the general heap. */
    template <typename T>
    struct PooledObject
    {
        static void* operator new (std::size_t size)
        {
            return size == sizeof (T) ? ObjectPool<T>::allocate() : ::operator new (size);
        }

        static void operator delete (void* p, std::size_t size) noexcept
        {
            if (size == sizeof (T))
                ObjectPool<T>::release (p);
            else
                ::operator delete (p);
        }
    };
}
