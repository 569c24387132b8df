#pragma once

#include <cstddef>

/*  Bulk memory routines: a byte-wise comparison, the 64-byte block loops that copy and fill with
    streaming (cache-bypassing) stores, and the engine's fill and copy of large buffers built on
    them. The streaming stores are followed by a store fence, so a buffer handed to another thread
    through an ordinary release store is seen complete.
*/
namespace kvn
{
    /** -1, 0 or 1 as the first differing byte of a is below or above that of b (unsigned bytes). */
    int compareMemory (const void* a, const void* b, size_t size) noexcept;

    /** Copies size / 64 whole 64-byte blocks; the trailing size % 64 bytes are not copied.
        dst must be 16-byte aligned. */
    void copyBlocks64 (void* dst, const void* src, size_t size) noexcept;

    /** Writes size / 64 whole 64-byte blocks of the 32-bit value repeated; the trailing bytes are
        untouched. dst must be 16-byte aligned. */
    void fillBlocks64 (void* dst, unsigned int value, size_t size) noexcept;

    /** Fills size bytes at dst with the low byte of value; no alignment needed. */
    void memset (void* dst, int value, size_t size) noexcept;

    /** Copies size bytes front to back; the regions must not overlap; no alignment needed. */
    void memcpy (void* dst, const void* src, size_t size) noexcept;
}
