#include "engine/core/math/SimdSSE2.h"

#include "engine/core/math/BlockMemory.h"

#include <cstdint>
#include <emmintrin.h>

namespace kvn
{
    namespace
    {
        constexpr int prefetchDistanceD = 1024;

        inline const double* atD (const void* base, int stride, int k) noexcept
        {
            return reinterpret_cast<const double*> (static_cast<const char*> (base) + (std::ptrdiff_t) k * stride);
        }

        inline double* atD (void* base, int stride, int k) noexcept
        {
            return reinterpret_cast<double*> (static_cast<char*> (base) + (std::ptrdiff_t) k * stride);
        }

        inline void prefetchD (const double* p) noexcept
        {
            _mm_prefetch (reinterpret_cast<const char*> (p) + prefetchDistanceD, _MM_HINT_NTA);
        }

        inline bool canStreamD (const void* ret, int retStride, int num) noexcept
        {
            return (size_t) num * (size_t) retStride >= streamingThreshold && ((std::uintptr_t) ret & 15) == 0 && (retStride & 15) == 0;
        }

        /** The columns of a dmat4 as (x, y) pairs and z values. */
        struct DColumns
        {
            explicit DColumns (const dmat4& m) noexcept
            {
                for (int c = 0; c < 4; ++c)
                {
                    xy[c] = _mm_loadu_pd (m.m + 3 * c);
                    z[c] = _mm_load_sd (m.m + 3 * c + 2);
                }
            }

            __m128d xy[4], z[4];
        };

        /** R s (plus t when withTranslation) as an (x, y) pair and a (z, 0) pair. */
        inline void transformD (const DColumns& m, const double* s, bool withTranslation, __m128d& xy, __m128d& z) noexcept
        {
            const __m128d sx = _mm_set1_pd (s[0]), sy = _mm_set1_pd (s[1]), sz = _mm_set1_pd (s[2]);
            xy = _mm_add_pd (_mm_add_pd (_mm_mul_pd (m.xy[0], sx), _mm_mul_pd (m.xy[1], sy)), _mm_mul_pd (m.xy[2], sz));
            z = _mm_add_sd (_mm_add_sd (_mm_mul_sd (m.z[0], sx), _mm_mul_sd (m.z[1], sy)), _mm_mul_sd (m.z[2], sz));

            if (withTranslation)
            {
                xy = _mm_add_pd (xy, m.xy[3]);
                z = _mm_add_sd (z, m.z[3]);
            }
        }

        void transformElementsD (void* ret, int retStride, const dmat4& m, const void* src, int srcStride, int num, bool withTranslation) noexcept
        {
            const DColumns columns (m);
            const bool stream = canStreamD (ret, retStride, num);

            for (int k = 0; k < num; ++k)
            {
                const double* s = atD (src, srcStride, k);
                prefetchD (s);
                __m128d xy, z;
                transformD (columns, s, withTranslation, xy, z);
                double* r = atD (ret, retStride, k);

                if (stream)
                {
                    _mm_stream_pd (r, xy);
                    _mm_stream_pd (r + 2, _mm_unpacklo_pd (z, _mm_setzero_pd()));
                }
                else
                {
                    _mm_storeu_pd (r, xy);
                    _mm_store_sd (r + 2, z);
                }
            }

            if (stream && num > 0)
                _mm_sfence();
        }
    }

    const char* SimdSSE2::getName() const
    {
        return "SSE2";
    }

    void SimdSSE2::minMaxDVec3 (dvec3& min, dvec3& max, const void* src, int srcStride, int num) const
    {
        __m128d mnXY = _mm_set1_pd (1e9), mxXY = _mm_set1_pd (-1e9);
        __m128d mnZ = mnXY, mxZ = mxXY;

        for (int k = 0; k < num; ++k)
        {
            const double* s = atD (src, srcStride, k);
            prefetchD (s);
            const __m128d xy = _mm_loadu_pd (s), z = _mm_load_sd (s + 2);
            mnXY = _mm_min_pd (xy, mnXY);
            mxXY = _mm_max_pd (xy, mxXY);
            mnZ = _mm_min_sd (z, mnZ);
            mxZ = _mm_max_sd (z, mxZ);
        }

        _mm_storeu_pd (min.get(), mnXY);
        _mm_store_sd (min.get() + 2, mnZ);
        _mm_storeu_pd (max.get(), mxXY);
        _mm_store_sd (max.get() + 2, mxZ);
    }

    void SimdSSE2::minMaxDVec4 (dvec4& min, dvec4& max, const void* src, int srcStride, int num) const
    {
        __m128d mnXY = _mm_set1_pd (1e9), mxXY = _mm_set1_pd (-1e9);
        __m128d mnZW = mnXY, mxZW = mxXY;

        for (int k = 0; k < num; ++k)
        {
            const double* s = atD (src, srcStride, k);
            prefetchD (s);
            const __m128d xy = _mm_loadu_pd (s), zw = _mm_loadu_pd (s + 2);
            mnXY = _mm_min_pd (xy, mnXY);
            mxXY = _mm_max_pd (xy, mxXY);
            mnZW = _mm_min_pd (zw, mnZW);
            mxZW = _mm_max_pd (zw, mxZW);
        }

        _mm_storeu_pd (min.get(), mnXY);
        _mm_storeu_pd (min.get() + 2, mnZW);
        _mm_storeu_pd (max.get(), mxXY);
        _mm_storeu_pd (max.get() + 2, mxZW);
    }

    void SimdSSE2::mul3DVec3 (void* ret, int retStride, const dmat4& m, const void* src, int srcStride, int num) const
    {
        transformElementsD (ret, retStride, m, src, srcStride, num, false);
    }

    void SimdSSE2::mul4DVec3 (void* ret, int retStride, const dmat4& m, const void* src, int srcStride, int num) const
    {
        transformElementsD (ret, retStride, m, src, srcStride, num, true);
    }
}
