#pragma once

#include <cstddef>
#include <cstring>

/*  Bulk memory routines: a byte-wise comparison, the 64-byte block loops that copy and fill with
    streaming (cache-bypassing) stores, and the engine's fill and copy of large buffers built on
    them. The streaming stores are followed by a store fence, so a buffer handed to another thread
    through an ordinary release store is seen complete.
*/
namespace kvn
{
    /** Blocks from this size on are written with streaming stores. Smaller ones are likely to be
        used again soon and fit the caches, where streaming stores (and the fence after them) only
        cost time: they go through the runtime library's routines, or ordinary stores. */
    constexpr size_t streamingThreshold = (size_t) 4 << 20;

    /** -1, 0 or 1 as the first differing byte of a is below or above that of b (unsigned bytes). */
    int compareMemory (const void* a, const void* b, size_t size) noexcept;

    /** Copies size / 64 whole 64-byte blocks; the trailing size % 64 bytes are not copied.
        dst must be 16-byte aligned. */
    void copyBlocks64 (void* dst, const void* src, size_t size) noexcept;

    /** Writes size / 64 whole 64-byte blocks of the 32-bit value repeated; the trailing bytes are
        untouched. dst must be 16-byte aligned. */
    void fillBlocks64 (void* dst, unsigned int value, size_t size) noexcept;

    /** Fills size bytes through streaming stores: from 64 bytes on, a byte-wise head up to 16-byte
        alignment and 64-byte blocks of streaming stores; then 16-byte groups and the tail. */
    void fillStreaming (void* dst, int value, size_t size) noexcept;

    /** Copies size bytes in the same way; the regions must not overlap. */
    void copyStreaming (void* dst, const void* src, size_t size) noexcept;

    /** Fills size bytes at dst with the low byte of value; no alignment needed. Large blocks go
        through streaming stores that keep them out of the caches. */
    inline void memset (void* dst, int value, size_t size) noexcept
    {
        if (size < streamingThreshold)
            std::memset (dst, value & 0xff, size);
        else
            fillStreaming (dst, value, size);
    }

    /** Copies size bytes front to back; the regions must not overlap; no alignment needed. Large
        blocks go through streaming stores that keep them out of the caches. */
    inline void memcpy (void* dst, const void* src, size_t size) noexcept
    {
        if (size == 0)
            return;

        if (size < streamingThreshold)
            std::memcpy (dst, src, size);
        else
            copyStreaming (dst, src, size);
    }
}
