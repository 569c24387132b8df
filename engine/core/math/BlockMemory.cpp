#include "engine/core/math/BlockMemory.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace kvn
{
    namespace
    {
        /** How far ahead of the block being copied the source is prefetched. */
        constexpr size_t prefetchDistance = 512;

        constexpr size_t blockSize = 64;

        inline std::uint32_t loadWord (const unsigned char* p) noexcept
        {
            std::uint32_t w;
            std::memcpy (&w, p, sizeof (w));
            return w;
        }

        inline void storeWord (unsigned char* p, std::uint32_t w) noexcept
        {
            std::memcpy (p, &w, sizeof (w));
        }

        /** The block loops without the closing fence. */
        void streamCopyBlocks (unsigned char* dst, const unsigned char* src, size_t numBlocks) noexcept
        {
            for (size_t i = 0; i < numBlocks; ++i, dst += blockSize, src += blockSize)
            {
                _mm_prefetch ((const char*) (src + prefetchDistance), _MM_HINT_NTA);
                const __m128i a = _mm_loadu_si128 ((const __m128i*) src);
                const __m128i b = _mm_loadu_si128 ((const __m128i*) (src + 16));
                const __m128i c = _mm_loadu_si128 ((const __m128i*) (src + 32));
                const __m128i d = _mm_loadu_si128 ((const __m128i*) (src + 48));
                _mm_stream_si128 ((__m128i*) dst, a);
                _mm_stream_si128 ((__m128i*) (dst + 16), b);
                _mm_stream_si128 ((__m128i*) (dst + 32), c);
                _mm_stream_si128 ((__m128i*) (dst + 48), d);
            }
        }

        void streamFillBlocks (unsigned char* dst, std::uint32_t pattern, size_t numBlocks) noexcept
        {
            const __m128i v = _mm_set1_epi32 ((int) pattern);

            for (size_t i = 0; i < numBlocks; ++i, dst += blockSize)
            {
                _mm_stream_si128 ((__m128i*) dst, v);
                _mm_stream_si128 ((__m128i*) (dst + 16), v);
                _mm_stream_si128 ((__m128i*) (dst + 32), v);
                _mm_stream_si128 ((__m128i*) (dst + 48), v);
            }
        }

        inline size_t bytesToAlignment (const void* p) noexcept
        {
            return (size_t) ((16 - ((std::uintptr_t) p & 15)) & 15);
        }
    }

    //==============================================================================
    int compareMemory (const void* a, const void* b, size_t size) noexcept
    {
        auto pa = (const unsigned char*) a;
        auto pb = (const unsigned char*) b;

        for (; size >= 4; size -= 4, pa += 4, pb += 4)
        {
            if (loadWord (pa) != loadWord (pb))
            {
                for (int i = 0; i < 4; ++i)
                    if (pa[i] != pb[i])
                        return pa[i] < pb[i] ? -1 : 1;
            }
        }

        for (; size > 0; --size, ++pa, ++pb)
            if (*pa != *pb)
                return *pa < *pb ? -1 : 1;

        return 0;
    }

    void copyBlocks64 (void* dst, const void* src, size_t size) noexcept
    {
        if (size < blockSize)
            return;

        streamCopyBlocks ((unsigned char*) dst, (const unsigned char*) src, size / blockSize);
        _mm_sfence();
    }

    void fillBlocks64 (void* dst, unsigned int value, size_t size) noexcept
    {
        if (size < blockSize)
            return;

        streamFillBlocks ((unsigned char*) dst, value, size / blockSize);
        _mm_sfence();
    }

    //==============================================================================
    void fillStreaming (void* dst, int value, size_t size) noexcept
    {
        const auto byte = (std::uint32_t) (value & 0xff);
        auto d = (unsigned char*) dst;
        std::uint32_t pattern = byte;
        pattern |= pattern << 8;
        pattern |= pattern << 16;

        if (size >= blockSize)
        {
            // The head goes byte by byte so that the bulk can use aligned streaming stores.
            for (size_t head = bytesToAlignment (d); head > 0; --head, --size)
                *d++ = (unsigned char) byte;

            const size_t numBlocks = size / blockSize;
            streamFillBlocks (d, pattern, numBlocks);
            _mm_sfence();
            d += numBlocks * blockSize;
            size -= numBlocks * blockSize;
        }

        for (; size >= 16; size -= 16, d += 16)
        {
            storeWord (d, pattern);
            storeWord (d + 4, pattern);
            storeWord (d + 8, pattern);
            storeWord (d + 12, pattern);
        }

        std::memset (d, (int) byte, size);
    }

    void copyStreaming (void* dst, const void* src, size_t size) noexcept
    {
        auto d = (unsigned char*) dst;
        auto s = (const unsigned char*) src;

        if (size >= blockSize)
        {
            for (size_t head = bytesToAlignment (d); head > 0; --head, --size)
                *d++ = *s++;

            const size_t numBlocks = size / blockSize;
            streamCopyBlocks (d, s, numBlocks);
            _mm_sfence();
            d += numBlocks * blockSize;
            s += numBlocks * blockSize;
            size -= numBlocks * blockSize;
        }

        for (; size >= 16; size -= 16, d += 16, s += 16)
        {
            storeWord (d, loadWord (s));
            storeWord (d + 4, loadWord (s + 4));
            storeWord (d + 8, loadWord (s + 8));
            storeWord (d + 12, loadWord (s + 12));
        }

        for (; size >= 4; size -= 4, d += 4, s += 4)
            storeWord (d, loadWord (s));

        for (; size > 0; --size)
            *d++ = *s++;
    }
}
