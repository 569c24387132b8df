#include "engine/core/ZeroPages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined (__linux__)
 #include <sys/mman.h>
#endif

namespace kvn
{
    namespace
    {
        // Mapped blocks are whole pages of the smallest size the system maps.
        constexpr std::size_t page = 4096;

        constexpr std::size_t roundUp (std::size_t n, std::size_t unit) noexcept  { return (n + unit - 1) / unit * unit; }

        /** Blocks of this size are mapped from the system. */
        constexpr bool isMapped (std::size_t bytes) noexcept
        {
            return bytes >= ZeroPages::largeBlock && bytes <= SIZE_MAX - page;
        }
    }

    void* ZeroPages::allocate (std::size_t bytes)
    {
#if defined (__linux__)
        if (isMapped (bytes))
        {
            void* p = ::mmap (nullptr, roundUp (bytes, page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

            if (p == MAP_FAILED)
                throw std::bad_alloc();

            return p;
        }
#endif

        void* block = std::calloc (bytes > 0 ? bytes : 1, 1);

        if (block == nullptr)
            throw std::bad_alloc();

        return block;
    }

    void* ZeroPages::grow (void* block, std::size_t bytes, std::size_t newBytes)
    {
        if (block == nullptr)
            return allocate (newBytes);

#if defined (__linux__)
        if (isMapped (bytes) && isMapped (newBytes))
        {
            const std::size_t size = roundUp (bytes, page);
            const std::size_t newSize = roundUp (newBytes, page);

            if (newSize == size)
                return block;

            // The pages move with their contents; the added ones are fresh zero pages.
            void* p = ::mremap (block, size, newSize, MREMAP_MAYMOVE);

            if (p == MAP_FAILED)
                throw std::bad_alloc();

            return p;
        }
#endif

        void* grown = allocate (newBytes);
        std::memcpy (grown, block, bytes);
        release (block, bytes);
        return grown;
    }

    void ZeroPages::release (void* block, std::size_t bytes) noexcept
    {
        if (block == nullptr)
            return;

#if defined (__linux__)
        if (isMapped (bytes))
        {
            ::munmap (block, roundUp (bytes, page));
            return;
        }
#endif

        std::free (block);
    }
}
