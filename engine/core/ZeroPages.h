#pragma once

#include <cstddef>

namespace kvn
{
    /** Zero-filled memory blocks for growable storage. Small blocks come from calloc; blocks of
        largeBlock bytes or more are mapped straight from the system (Linux), so they start as
        zero pages without a pass over them, and growing one remaps its pages instead of copying
        them (and clearing the copies' pages again). A block is released and grown with the size
        it was made with, which chooses the same way.
    */
    class ZeroPages
    {
    public:
        /** Smallest block that is mapped from the system. */
        static constexpr std::size_t largeBlock = std::size_t (4) << 20;

        /** A block of bytes zero bytes aligned for any type; throws std::bad_alloc when there is no memory. */
        static void* allocate (std::size_t bytes);

        /** Makes a block of allocate (bytes) newBytes long (newBytes >= bytes): its bytes stay,
            the new ones are zero. Large blocks are remapped without copying. The old block is
            gone unless this throws std::bad_alloc, which leaves it as it was. */
        static void* grow (void* block, std::size_t bytes, std::size_t newBytes);

        /** Releases a block of allocate (bytes); nothing for nullptr. */
        static void release (void* block, std::size_t bytes) noexcept;
    };
}
