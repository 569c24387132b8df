#include "engine/core/math/SimdSSE.h"

#include "engine/core/math/BlockMemory.h"

#include <cstdint>
#include <emmintrin.h>

namespace kvn
{
    namespace
    {
        /** How far ahead of the element being read the strided loops prefetch. */
        constexpr int prefetchDistance = 1024;

        inline const float* at (const void* base, int stride, int k) noexcept
        {
            return reinterpret_cast<const float*> (static_cast<const char*> (base) + (std::ptrdiff_t) k * stride);
        }

        inline float* at (void* base, int stride, int k) noexcept
        {
            return reinterpret_cast<float*> (static_cast<char*> (base) + (std::ptrdiff_t) k * stride);
        }

        inline void prefetch (const float* p) noexcept
        {
            _mm_prefetch (reinterpret_cast<const char*> (p) + prefetchDistance, _MM_HINT_NTA);
        }

        inline bool isAligned (const void* p) noexcept    { return ((std::uintptr_t) p & 15) == 0; }

        /** Whether an output array takes streaming stores: large enough to be worth keeping out of
            the caches, with an aligned base and stride. */
        inline bool canStream (const void* ret, int retStride, int num) noexcept
        {
            return (size_t) num * (size_t) retStride >= streamingThreshold && isAligned (ret) && (retStride & 15) == 0;
        }

        inline __m128 splat0 (__m128 v) noexcept  { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (0, 0, 0, 0)); }
        inline __m128 splat1 (__m128 v) noexcept  { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1)); }
        inline __m128 splat2 (__m128 v) noexcept  { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (2, 2, 2, 2)); }
        inline __m128 splat3 (__m128 v) noexcept  { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 3, 3)); }

        inline float lane (__m128 v, int i) noexcept
        {
            alignas (16) float f[4];
            _mm_store_ps (f, v);
            return f[i];
        }

        struct Columns
        {
            explicit Columns (const float* m) noexcept
                : c0 (_mm_loadu_ps (m)), c1 (_mm_loadu_ps (m + 4)), c2 (_mm_loadu_ps (m + 8)), c3 (_mm_loadu_ps (m + 12)) {}

            __m128 c0, c1, c2, c3;
        };

        /** x c0 + y c1 + z c2 + c3 over all four rows (a point with w = 1). */
        inline __m128 transformPoint (const Columns& m, __m128 s) noexcept
        {
            __m128 q = _mm_mul_ps (splat0 (s), m.c0);
            q = _mm_add_ps (q, _mm_mul_ps (splat1 (s), m.c1));
            q = _mm_add_ps (q, _mm_mul_ps (splat2 (s), m.c2));
            return _mm_add_ps (q, m.c3);
        }

        /** The full product m s. */
        inline __m128 transformVector (const Columns& m, __m128 s) noexcept
        {
            __m128 q = _mm_mul_ps (splat0 (s), m.c0);
            q = _mm_add_ps (q, _mm_mul_ps (splat1 (s), m.c1));
            q = _mm_add_ps (q, _mm_mul_ps (splat2 (s), m.c2));
            return _mm_add_ps (q, _mm_mul_ps (splat3 (s), m.c3));
        }

        /** x c0 + y c1 + z c2 where the fourth lane of each factor is s.w, so that the fourth lane
            of the result is s.w times the sum of the columns' fourth floats. */
        inline __m128 transformDirectionKeepW (const Columns& m, __m128 s) noexcept
        {
            __m128 q = _mm_mul_ps (_mm_shuffle_ps (s, s, _MM_SHUFFLE (3, 0, 0, 0)), m.c0);
            q = _mm_add_ps (q, _mm_mul_ps (_mm_shuffle_ps (s, s, _MM_SHUFFLE (3, 1, 1, 1)), m.c1));
            return _mm_add_ps (q, _mm_mul_ps (_mm_shuffle_ps (s, s, _MM_SHUFFLE (3, 2, 2, 2)), m.c2));
        }

        inline void store (float* p, __m128 v, bool stream) noexcept
        {
            if (stream)
                _mm_stream_ps (p, v);
            else
                _mm_storeu_ps (p, v);
        }

        inline void finishStream (bool streamed) noexcept
        {
            if (streamed)
                _mm_sfence();
        }

        /** r (3 - x r^2) 0.5 from the estimate r of 1 / sqrt (x): one Newton-Raphson step. */
        inline __m128 rsqrtRefined (__m128 x) noexcept
        {
            const __m128 r = _mm_rsqrt_ps (x);
            return _mm_mul_ps (_mm_mul_ps (r, _mm_sub_ps (_mm_set1_ps (3.0f), _mm_mul_ps (x, _mm_mul_ps (r, r)))), _mm_set1_ps (0.5f));
        }

        template <typename Op>
        void blockwise (float* ret, const float* a, const float* b, int num, bool stream, Op op) noexcept
        {
            int i = 0;

            for (; i + 4 <= num; i += 4)
                store (ret + i, op (_mm_loadu_ps (a + i), _mm_loadu_ps (b + i)), stream);

            finishStream (stream && i > 0);

            for (; i < num; ++i)
                _mm_store_ss (ret + i, op (_mm_load_ss (a + i), _mm_load_ss (b + i)));
        }
    }

    //==============================================================================
    void SimdSSE::dot (float& ret, const float* a, const float* b, int num) const
    {
        ret = 0.0f;
        int i = 0;

        if (num >= 4)
        {
            __m128 sum = _mm_setzero_ps();

            for (; i + 4 <= num; i += 4)
                sum = _mm_add_ps (sum, _mm_mul_ps (_mm_loadu_ps (a + i), _mm_loadu_ps (b + i)));

            ret = (lane (sum, 0) + lane (sum, 1)) + (lane (sum, 3) + lane (sum, 2));
        }

        for (; i < num; ++i)
            ret += a[i] * b[i];
    }

    void SimdSSE::mul (float* ret, const float* a, const float* b, int num) const
    {
        blockwise (ret, a, b, num, canStream (ret, 4, num), [] (__m128 x, __m128 y) { return _mm_mul_ps (x, y); });
    }

    void SimdSSE::scale (float* ret, const float* a, float s, int num) const
    {
        const __m128 factor = _mm_set1_ps (s);
        const bool stream = canStream (ret, 4, num);
        int i = 0;

        for (; i + 4 <= num; i += 4)
            store (ret + i, _mm_mul_ps (_mm_loadu_ps (a + i), factor), stream);

        finishStream (stream && i > 0);

        for (; i < num; ++i)
            ret[i] = a[i] * s;
    }

    void SimdSSE::mad (float* ret, const float* a, float s, const float* b, int num) const
    {
        const __m128 factor = _mm_set1_ps (s);
        const bool stream = canStream (ret, 4, num) && isAligned (a) && isAligned (b);
        int i = 0;

        for (; i + 4 <= num; i += 4)
            store (ret + i, _mm_add_ps (_mm_mul_ps (_mm_loadu_ps (a + i), factor), _mm_loadu_ps (b + i)), stream);

        finishStream (stream && i > 0);

        for (; i < num; ++i)
            ret[i] = a[i] * s + b[i];
    }

    void SimdSSE::add (float* ret, const float* a, const float* b, int num) const
    {
        blockwise (ret, a, b, num, canStream (ret, 4, num), [] (__m128 x, __m128 y) { return _mm_add_ps (x, y); });
    }

    void SimdSSE::sub (float* ret, const float* a, const float* b, int num) const
    {
        blockwise (ret, a, b, num, canStream (ret, 4, num), [] (__m128 x, __m128 y) { return _mm_sub_ps (x, y); });
    }

    //==============================================================================
    namespace
    {
        /** Bounds of four-float elements, four elements per step. The element is the first operand
            of min and max so that a NaN element leaves the bound as it was. */
        void minMax4 (__m128& mn, __m128& mx, const void* src, int srcStride, int num) noexcept
        {
            mn = _mm_set1_ps (mathInfinity);
            mx = _mm_set1_ps (-mathInfinity);
            int k = 0;

            for (; k + 4 <= num; k += 4)
            {
                prefetch (at (src, srcStride, k));
                const __m128 a = _mm_loadu_ps (at (src, srcStride, k));
                const __m128 b = _mm_loadu_ps (at (src, srcStride, k + 1));
                const __m128 c = _mm_loadu_ps (at (src, srcStride, k + 2));
                const __m128 d = _mm_loadu_ps (at (src, srcStride, k + 3));
                mn = _mm_min_ps (a, mn); mx = _mm_max_ps (a, mx);
                mn = _mm_min_ps (b, mn); mx = _mm_max_ps (b, mx);
                mn = _mm_min_ps (c, mn); mx = _mm_max_ps (c, mx);
                mn = _mm_min_ps (d, mn); mx = _mm_max_ps (d, mx);
            }

            for (; k < num; ++k)
            {
                const __m128 a = _mm_loadu_ps (at (src, srcStride, k));
                mn = _mm_min_ps (a, mn);
                mx = _mm_max_ps (a, mx);
            }
        }
    }

    void SimdSSE::minMaxVec3 (vec3& min, vec3& max, const void* src, int srcStride, int num) const
    {
        __m128 mn, mx;
        minMax4 (mn, mx, src, srcStride, num);
        _mm_store_ps (min.get(), mn);
        _mm_store_ps (max.get(), mx);
    }

    void SimdSSE::minMaxVec4 (vec4& min, vec4& max, const void* src, int srcStride, int num) const
    {
        __m128 mn, mx;
        minMax4 (mn, mx, src, srcStride, num);
        _mm_store_ps (min.get(), mn);
        _mm_store_ps (max.get(), mx);
    }

    void SimdSSE::minMaxMulVec3 (vec3& min, vec3& max, const mat4& m, const void* src, int srcStride, int num) const
    {
        const Columns columns (m.m);
        __m128 mn = _mm_set1_ps (mathInfinity), mx = _mm_set1_ps (-mathInfinity);

        for (int k = 0; k < num; ++k)
        {
            const float* s = at (src, srcStride, k);
            prefetch (s);
            const __m128 q = transformPoint (columns, _mm_loadu_ps (s));
            mn = _mm_min_ps (q, mn);
            mx = _mm_max_ps (q, mx);
        }

        _mm_store_ps (min.get(), mn);
        _mm_store_ps (max.get(), mx);
    }

    void SimdSSE::minMaxMulVec4 (vec4& min, vec4& max, const mat4& m, const void* src, int srcStride, int num) const
    {
        const Columns columns (m.m);
        __m128 mn = _mm_set1_ps (mathInfinity), mx = _mm_set1_ps (-mathInfinity);

        for (int k = 0; k < num; ++k)
        {
            const float* s = at (src, srcStride, k);
            prefetch (s);
            const __m128 q = transformVector (columns, _mm_loadu_ps (s));
            mn = _mm_min_ps (q, mn);
            mx = _mm_max_ps (q, mx);
        }

        _mm_store_ps (min.get(), mn);
        _mm_store_ps (max.get(), mx);
    }

    //==============================================================================
    namespace
    {
        /** Dot products of four elements at a time with v over three or four components; the
            spare float of a 3-component element is never read into the sum. */
        void dotElements (float* ret, int retStride, __m128 v, const void* src, int srcStride, int num, bool fourComponents) noexcept
        {
            const __m128 vx = splat0 (v), vy = splat1 (v), vz = splat2 (v), vw = splat3 (v);
            int k = 0;

            for (; k + 4 <= num; k += 4)
            {
                prefetch (at (src, srcStride, k));
                __m128 a = _mm_loadu_ps (at (src, srcStride, k));
                __m128 b = _mm_loadu_ps (at (src, srcStride, k + 1));
                __m128 c = _mm_loadu_ps (at (src, srcStride, k + 2));
                __m128 d = _mm_loadu_ps (at (src, srcStride, k + 3));
                _MM_TRANSPOSE4_PS (a, b, c, d);
                __m128 r = _mm_add_ps (_mm_add_ps (_mm_mul_ps (a, vx), _mm_mul_ps (b, vy)), _mm_mul_ps (c, vz));

                if (fourComponents)
                    r = _mm_add_ps (r, _mm_mul_ps (d, vw));

                alignas (16) float out[4];
                _mm_store_ps (out, r);
                for (int i = 0; i < 4; ++i)
                    *at (ret, retStride, k + i) = out[i];
            }

            for (; k < num; ++k)
            {
                const __m128 s = _mm_mul_ps (_mm_loadu_ps (at (src, srcStride, k)), v);
                const float xyz = (lane (s, 0) + lane (s, 1)) + lane (s, 2);
                *at (ret, retStride, k) = fourComponents ? xyz + lane (s, 3) : xyz;
            }
        }
    }

    void SimdSSE::dotVec3 (float* ret, int retStride, const vec3& v, const void* src, int srcStride, int num) const
    {
        dotElements (ret, retStride, _mm_setr_ps (v.x, v.y, v.z, 0.0f), src, srcStride, num, false);
    }

    void SimdSSE::dotVec4 (float* ret, int retStride, const vec4& v, const void* src, int srcStride, int num) const
    {
        dotElements (ret, retStride, _mm_loadu_ps (v.get()), src, srcStride, num, true);
    }

    namespace
    {
        /** In-place normalisation over three or four components; all four floats are scaled. */
        void normalizeElements (void* ret, int retStride, int num, bool fourComponents) noexcept
        {
            const __m128 mask = fourComponents ? _mm_castsi128_ps (_mm_set1_epi32 (-1))
                                               : _mm_castsi128_ps (_mm_setr_epi32 (-1, -1, -1, 0));
            int k = 0;

            for (; k + 4 <= num; k += 4)
            {
                float* p[4] = { at (ret, retStride, k), at (ret, retStride, k + 1), at (ret, retStride, k + 2), at (ret, retStride, k + 3) };
                prefetch (p[0]);
                const __m128 v[4] = { _mm_loadu_ps (p[0]), _mm_loadu_ps (p[1]), _mm_loadu_ps (p[2]), _mm_loadu_ps (p[3]) };
                __m128 a = _mm_and_ps (v[0], mask), b = _mm_and_ps (v[1], mask), c = _mm_and_ps (v[2], mask), d = _mm_and_ps (v[3], mask);
                _MM_TRANSPOSE4_PS (a, b, c, d);
                const __m128 l2 = _mm_add_ps (_mm_add_ps (_mm_add_ps (_mm_mul_ps (a, a), _mm_mul_ps (b, b)), _mm_mul_ps (c, c)), _mm_mul_ps (d, d));
                const __m128 f = rsqrtRefined (l2);
                _mm_storeu_ps (p[0], _mm_mul_ps (v[0], splat0 (f)));
                _mm_storeu_ps (p[1], _mm_mul_ps (v[1], splat1 (f)));
                _mm_storeu_ps (p[2], _mm_mul_ps (v[2], splat2 (f)));
                _mm_storeu_ps (p[3], _mm_mul_ps (v[3], splat3 (f)));
            }

            for (; k < num; ++k)
            {
                float* p = at (ret, retStride, k);
                const __m128 v = _mm_loadu_ps (p);
                const __m128 s = _mm_and_ps (_mm_mul_ps (v, v), mask);
                const float l2 = ((lane (s, 0) + lane (s, 1)) + lane (s, 2)) + lane (s, 3);
                _mm_storeu_ps (p, _mm_mul_ps (v, splat0 (rsqrtRefined (_mm_set1_ps (l2)))));
            }
        }
    }

    void SimdSSE::normalizeVec3 (void* ret, int retStride, int num) const
    {
        normalizeElements (ret, retStride, num, false);
    }

    void SimdSSE::normalizeVec4 (void* ret, int retStride, int num) const
    {
        normalizeElements (ret, retStride, num, true);
    }

    //==============================================================================
    namespace
    {
        template <typename Transform>
        void transformElements (void* ret, int retStride, const void* src, int srcStride, int num, Transform transform) noexcept
        {
            const bool stream = canStream (ret, retStride, num);
            int k = 0;

            // Four results at a time, so that streaming stores fill whole cache lines together.
            for (; k + 4 <= num; k += 4)
            {
                prefetch (at (src, srcStride, k));
                const __m128 r0 = transform (_mm_loadu_ps (at (src, srcStride, k)));
                const __m128 r1 = transform (_mm_loadu_ps (at (src, srcStride, k + 1)));
                const __m128 r2 = transform (_mm_loadu_ps (at (src, srcStride, k + 2)));
                const __m128 r3 = transform (_mm_loadu_ps (at (src, srcStride, k + 3)));
                store (at (ret, retStride, k), r0, stream);
                store (at (ret, retStride, k + 1), r1, stream);
                store (at (ret, retStride, k + 2), r2, stream);
                store (at (ret, retStride, k + 3), r3, stream);
            }

            for (; k < num; ++k)
                store (at (ret, retStride, k), transform (_mm_loadu_ps (at (src, srcStride, k))), stream);

            finishStream (stream && num > 0);
        }
    }

    void SimdSSE::mul3Vec3 (void* ret, int retStride, const mat3& m, const void* src, int srcStride, int num) const
    {
        Columns columns (m.m);
        columns.c3 = _mm_setzero_ps();
        transformElements (ret, retStride, src, srcStride, num, [&] (__m128 s) { return transformDirectionKeepW (columns, s); });
    }

    void SimdSSE::mul4Vec3 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const
    {
        const Columns columns (m.m);
        transformElements (ret, retStride, src, srcStride, num, [&] (__m128 s) { return _mm_add_ps (transformDirectionKeepW (columns, s), columns.c3); });
    }

    void SimdSSE::mulVec4 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const
    {
        const Columns columns (m.m);
        transformElements (ret, retStride, src, srcStride, num, [&] (__m128 s) { return transformVector (columns, s); });
    }

    void SimdSSE::projVec3 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const
    {
        const Columns columns (m.m);
        transformElements (ret, retStride, src, srcStride, num, [&] (__m128 s)
        {
            const __m128 q = transformPoint (columns, s);
            return _mm_div_ps (q, splat3 (q));
        });
    }

    void SimdSSE::projVec4 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const
    {
        const Columns columns (m.m);
        transformElements (ret, retStride, src, srcStride, num, [&] (__m128 s)
        {
            const __m128 q = transformVector (columns, s);
            return _mm_div_ps (q, splat3 (q));
        });
    }

    //==============================================================================
    void SimdSSE::mulRowsMat4 (float* ret, const mat4& m, const mat4** mats, int num) const
    {
        const Columns a (m.m);

        for (int i = 0; i < num; ++i, ret += 12)
        {
            if (i + 4 < num)
                _mm_prefetch (reinterpret_cast<const char*> (mats[i + 4]), _MM_HINT_NTA);

            const float* b = mats[i]->m;
            __m128 p[4];

            for (int j = 0; j < 4; ++j)
            {
                const __m128 bc = _mm_loadu_ps (b + 4 * j);
                __m128 q = _mm_mul_ps (a.c0, splat0 (bc));
                q = _mm_add_ps (q, _mm_mul_ps (a.c1, splat1 (bc)));
                q = _mm_add_ps (q, _mm_mul_ps (a.c2, splat2 (bc)));
                p[j] = j == 3 ? _mm_add_ps (q, a.c3) : q;
            }

            _MM_TRANSPOSE4_PS (p[0], p[1], p[2], p[3]);
            _mm_storeu_ps (ret, p[0]);
            _mm_storeu_ps (ret + 4, p[1]);
            _mm_storeu_ps (ret + 8, p[2]);
        }
    }

    namespace
    {
        /** The weighted sum of numColumns columns of every matrix, four matrices per step once there
            are five or more. */
        template <typename Matrix, int numColumns>
        void blendColumns (__m128* sum, const Matrix** mats, const float* weights, int num) noexcept
        {
            const __m128 w0 = _mm_set1_ps (weights[0]);
            for (int c = 0; c < numColumns; ++c)
                sum[c] = _mm_mul_ps (_mm_loadu_ps (mats[0]->m + 4 * c), w0);

            int i = 1;

            if (num >= 5)
            {
                for (; i + 4 <= num; i += 4)
                {
                    const __m128 wa = _mm_set1_ps (weights[i]), wb = _mm_set1_ps (weights[i + 1]);
                    const __m128 wc = _mm_set1_ps (weights[i + 2]), wd = _mm_set1_ps (weights[i + 3]);

                    for (int c = 0; c < numColumns; ++c)
                    {
                        const __m128 ab = _mm_add_ps (_mm_mul_ps (_mm_loadu_ps (mats[i]->m + 4 * c), wa),
                                                      _mm_mul_ps (_mm_loadu_ps (mats[i + 1]->m + 4 * c), wb));
                        const __m128 cd = _mm_add_ps (_mm_mul_ps (_mm_loadu_ps (mats[i + 2]->m + 4 * c), wc),
                                                      _mm_mul_ps (_mm_loadu_ps (mats[i + 3]->m + 4 * c), wd));
                        sum[c] = _mm_add_ps (sum[c], _mm_add_ps (ab, cd));
                    }
                }
            }

            for (; i < num; ++i)
            {
                const __m128 w = _mm_set1_ps (weights[i]);
                for (int c = 0; c < numColumns; ++c)
                    sum[c] = _mm_add_ps (sum[c], _mm_mul_ps (_mm_loadu_ps (mats[i]->m + 4 * c), w));
            }
        }
    }

    void SimdSSE::blendMul3Vec3 (vec3& ret, const mat3** mats, const float* weights, int num, const vec3& v) const
    {
        __m128 b[3];
        blendColumns<mat3, 3> (b, mats, weights, num);
        __m128 r = _mm_mul_ps (b[0], _mm_set1_ps (v.x));
        r = _mm_add_ps (r, _mm_mul_ps (b[1], _mm_set1_ps (v.y)));
        r = _mm_add_ps (r, _mm_mul_ps (b[2], _mm_set1_ps (v.z)));
        _mm_store_ps (ret.get(), r);
    }

    void SimdSSE::blendMul4Vec3 (vec3& ret, const mat4** mats, const float* weights, int num, const vec3& v) const
    {
        __m128 b[4];
        blendColumns<mat4, 4> (b, mats, weights, num);
        __m128 r = _mm_mul_ps (b[0], _mm_set1_ps (v.x));
        r = _mm_add_ps (r, _mm_mul_ps (b[1], _mm_set1_ps (v.y)));
        r = _mm_add_ps (r, _mm_mul_ps (b[2], _mm_set1_ps (v.z)));
        r = _mm_add_ps (r, b[3]);
        _mm_store_ps (ret.get(), r);
    }

    void SimdSSE::eliminateRows (float* rows, const float* row, const float* column, int stride, int num) const
    {
        if (num <= 0)
            return;

        const int n = minOf (num, 4);
        float multipliers[4];

        for (int r = 0; r < n; ++r)
            multipliers[r] = column[r * stride];

        for (int r = 0; r < n; ++r)
        {
            float* target = rows + r * stride;
            const __m128 f = _mm_set1_ps (multipliers[r]);
            int j = 0;

            for (; j + 8 <= num; j += 8)
            {
                _mm_storeu_ps (target + j, _mm_sub_ps (_mm_loadu_ps (target + j), _mm_mul_ps (_mm_loadu_ps (row + j), f)));
                _mm_storeu_ps (target + j + 4, _mm_sub_ps (_mm_loadu_ps (target + j + 4), _mm_mul_ps (_mm_loadu_ps (row + j + 4), f)));
            }

            for (; j + 4 <= num; j += 4)
                _mm_storeu_ps (target + j, _mm_sub_ps (_mm_loadu_ps (target + j), _mm_mul_ps (_mm_loadu_ps (row + j), f)));

            for (; j < num; ++j)
                target[j] -= row[j] * multipliers[r];
        }
    }
}
