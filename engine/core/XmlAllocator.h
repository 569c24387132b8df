#pragma once

#include <cstdint>

namespace kvn
{
    /** The process-wide pool that every node of an XML tree comes from.

        Memory is taken in pages of 128 node-sized blocks; the free blocks of a page form a list
        threaded through their first byte. The page that served the last allocation and the
        page that took the last free are remembered, so the common cases need no search. When
        the last live block is freed, every page and the page table go back to the heap at once.

        One spin lock guards the pool around each call; it is shared by all engine threads.
    */
    class XmlAllocator
    {
    public:
        /** One unconstructed node-sized block; throws std::bad_alloc when the heap is exhausted. */
        static void* allocate();

        /** Takes back a block that allocate() gave; returns 1. */
        static int free (void* block) noexcept;

        /** Blocks handed out and not yet freed. */
        static int getNumLive() noexcept;

        /** Pages held. */
        static int getNumPages() noexcept;

        /** Blocks in a page. */
        static constexpr int blocksPerPage = 128;
    };
}
