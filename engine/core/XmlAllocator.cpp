#include "engine/core/XmlAllocator.h"
#include "engine/core/SpinLock.h"
#include "engine/core/Xml.h"

#include <cstdlib>
#include <cstring>
#include <new>

#if defined (__has_feature)
 #if __has_feature (address_sanitizer)
  #define KVN_XML_POOL_POISON 1
 #endif
#endif

#if ! defined (KVN_XML_POOL_POISON) && defined (__SANITIZE_ADDRESS__)
 #define KVN_XML_POOL_POISON 1
#endif

#if KVN_XML_POOL_POISON
 #include <sanitizer/asan_interface.h>
#endif

namespace kvn
{
    namespace
    {
        constexpr std::size_t xmlBlockSize = sizeof (Xml);
        constexpr int blocksPerPage = XmlAllocator::blocksPerPage;

        static_assert (blocksPerPage <= 256, "free-list links are single bytes");

        struct Page
        {
            unsigned char* begin;
            unsigned char* end;
            std::uint8_t first;   // index of the first free block
            std::uint8_t count;   // number of free blocks
        };

        struct Pool
        {
            SpinLock lock;
            Page* pages = nullptr;
            int numPages = 0;
            int capacity = 0;
            Page* current = nullptr;
            Page* lastFreed = nullptr;
            int numLive = 0;
        };

        Pool pool;

        // A free block keeps only its first byte (the free-list link) readable, so that a node
        // used after it went back to the pool is caught by the address sanitizer.
        void poisonFreeBlock (unsigned char* block) noexcept
        {
           #if KVN_XML_POOL_POISON
            ASAN_POISON_MEMORY_REGION (block + 1, xmlBlockSize - 1);
           #else
            (void) block;
           #endif
        }

        void unpoisonBlock (unsigned char* block) noexcept
        {
           #if KVN_XML_POOL_POISON
            ASAN_UNPOISON_MEMORY_REGION (block, xmlBlockSize);
           #else
            (void) block;
           #endif
        }

        void unpoisonPage (Page& page) noexcept
        {
           #if KVN_XML_POOL_POISON
            ASAN_UNPOISON_MEMORY_REGION (page.begin, xmlBlockSize * blocksPerPage);
           #else
            (void) page;
           #endif
        }

        bool holds (const Page& page, const unsigned char* block) noexcept
        {
            return page.begin <= block && block < page.end;
        }

        Page* findFreePage() noexcept
        {
            for (int i = 0; i < pool.numPages; ++i)
                if (pool.pages[i].count > 0)
                    return pool.pages + i;

            return nullptr;
        }

        Page* addPage()
        {
            if (pool.numPages == pool.capacity)
            {
                const int newCapacity = 2 * pool.capacity + 1;
                auto* table = static_cast<Page*> (std::malloc (sizeof (Page) * (std::size_t) newCapacity));

                if (table == nullptr)
                    throw std::bad_alloc();

                if (pool.numPages > 0)
                    std::memcpy (table, pool.pages, sizeof (Page) * (std::size_t) pool.numPages);

                std::free (pool.pages);
                pool.pages = table;
                pool.capacity = newCapacity;
            }

            auto* memory = static_cast<unsigned char*> (std::malloc (xmlBlockSize * blocksPerPage));

            if (memory == nullptr)
                throw std::bad_alloc();

            for (int i = 0; i < blocksPerPage; ++i)
            {
                unsigned char* block = memory + xmlBlockSize * (std::size_t) i;
                block[0] = (unsigned char) (i + 1);
                poisonFreeBlock (block);
            }

            Page& page = pool.pages[pool.numPages++];
            page.begin = memory;
            page.end = memory + xmlBlockSize * blocksPerPage;
            page.first = 0;
            page.count = (std::uint8_t) blocksPerPage;
            pool.lastFreed = nullptr;
            return &page;
        }

        Page* findPageOf (const unsigned char* block) noexcept
        {
            if (pool.lastFreed != nullptr && holds (*pool.lastFreed, block))
                return pool.lastFreed;

            const int start = pool.lastFreed != nullptr ? (int) (pool.lastFreed - pool.pages) : pool.numPages / 2;
            int down = start, up = start + 1;

            for (int step = 0; step < pool.numPages; ++step)
            {
                if (down >= 0 && holds (pool.pages[down], block))
                    return pool.pages + down;

                if (up < pool.numPages && holds (pool.pages[up], block))
                    return pool.pages + up;

                --down;
                ++up;
            }

            return nullptr;
        }

        void releaseAll() noexcept
        {
            for (int i = 0; i < pool.numPages; ++i)
            {
                unpoisonPage (pool.pages[i]);
                std::free (pool.pages[i].begin);
            }

            std::free (pool.pages);
            pool.pages = nullptr;
            pool.numPages = 0;
            pool.capacity = 0;
            pool.current = nullptr;
            pool.lastFreed = nullptr;
        }
    }

    void* XmlAllocator::allocate()
    {
        const ScopedSpinLock lock (pool.lock);

        if ((pool.current == nullptr || pool.current->count == 0) && pool.numPages > 0)
            pool.current = findFreePage();

        if (pool.current == nullptr)
            pool.current = addPage();

        Page& page = *pool.current;
        unsigned char* block = page.begin + xmlBlockSize * page.first;
        unpoisonBlock (block);
        page.first = block[0];
        --page.count;
        ++pool.numLive;
        return block;
    }

    int XmlAllocator::free (void* memory) noexcept
    {
        if (memory == nullptr)
            return 1;

        const ScopedSpinLock lock (pool.lock);
        auto* block = static_cast<unsigned char*> (memory);
        Page* page = findPageOf (block);

        // A block the pool never handed out is left alone rather than corrupting a page.
        if (page == nullptr)
            return 1;

        pool.lastFreed = page;
        block[0] = page->first;
        page->first = (std::uint8_t) ((std::size_t) (block - page->begin) / xmlBlockSize);
        ++page->count;
        poisonFreeBlock (block);

        if (--pool.numLive == 0)
            releaseAll();

        return 1;
    }

    int XmlAllocator::getNumLive() noexcept
    {
        const ScopedSpinLock lock (pool.lock);
        return pool.numLive;
    }

    int XmlAllocator::getNumPages() noexcept
    {
        const ScopedSpinLock lock (pool.lock);
        return pool.numPages;
    }
}
