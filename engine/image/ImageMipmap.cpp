#include "engine/image/Image.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace kvn
{
    namespace
    {
        constexpr float mipmapUShortScale = 1.0f / 65535.0f;

        /** The common case, box filter without gamma on a level at least 2x2, with the channel
            count known to the compiler. */
        /** A source sample as the kernels see it: 8-bit samples are widened to 16 bits (x 257). */
        template <typename T, typename S>
        inline T widen (S v) noexcept
        {
            if constexpr (std::is_same_v<S, std::uint8_t>)
                return (T) (v * 257u);
            else
                return v;
        }

        template <typename T, int N, typename S = T>
        void mipmapBox2D (T* dest, const S* src, int w, int h)
        {
            const int ow = w / 2, oh = h / 2;
            const std::size_t pitch = (std::size_t) w * N;
            for (int y = 0; y < oh; ++y)
            {
                const S* r0 = src + (std::size_t) (2 * y) * pitch;
                const S* r1 = r0 + pitch;
                T* d = dest + (std::size_t) y * (std::size_t) ow * N;
                for (int x = 0; x < ow; ++x, r0 += 2 * N, r1 += 2 * N, d += N)
                {
                    for (int c = 0; c < N; ++c)
                    {
                        if constexpr (std::is_same_v<T, float>)
                            d[c] = (r0[c] + r0[c + N] + r1[c] + r1[c + N]) * 0.25f;
                        else
                            d[c] = (T) (((std::uint32_t) widen<T> (r0[c]) + widen<T> (r0[c + N]) + widen<T> (r1[c]) + widen<T> (r1[c + N])) >> 2);
                    }
                }
            }
        }

        /** 8-bit samples of a 16-bit chain value: v / 257, rounded down. */
        inline unsigned char narrowChainValue (std::uint16_t v) noexcept
        {
            return (unsigned char) (v / 257u);
        }

        void narrowChain (unsigned char* dest, const std::uint16_t* src, std::size_t n) noexcept
        {
            std::size_t i = 0;
           #if defined (__SSE2__)
            // v / 257 == (v - (v >> 8)) >> 8 for every 16-bit v.
            for (; i + 16 <= n; i += 16)
            {
                __m128i a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + i));
                __m128i b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + i + 8));
                a = _mm_srli_epi16 (_mm_sub_epi16 (a, _mm_srli_epi16 (a, 8)), 8);
                b = _mm_srli_epi16 (_mm_sub_epi16 (b, _mm_srli_epi16 (b, 8)), 8);
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (dest + i), _mm_packus_epi16 (a, b));
            }
           #endif
            for (; i < n; ++i)
                dest[i] = narrowChainValue (src[i]);
        }

        /** The 2x2 box of four-channel 8-bit pixels into the 16-bit chain, and its 8-bit samples
            alongside; src is copied to `copy` on the way. With S the sum of four bytes,
            (257 S) >> 2 == 64 S + (S >> 2), which fits 16 bits. The chain may start where src
            starts: chain row y ends before source row 2y and before the odd last column, and
            within row 0 every step reads its bytes before writing over them. */
        void mipmapBoxRGBA8 (std::uint16_t* chain, unsigned char* bytes, unsigned char* copy, const unsigned char* src, int w, int h)
        {
            const int ow = w / 2, oh = h / 2;
            const std::size_t pitch = (std::size_t) w * 4;
            for (int y = 0; y < oh; ++y)
            {
                const unsigned char* r0 = src + (std::size_t) (2 * y) * pitch;
                const unsigned char* r1 = r0 + pitch;
                unsigned char* c0 = copy + (std::size_t) (2 * y) * pitch;
                unsigned char* c1 = c0 + pitch;
                std::uint16_t* d = chain + (std::size_t) y * (std::size_t) ow * 4;
                unsigned char* b = bytes + (std::size_t) y * (std::size_t) ow * 4;
                int x = 0;
               #if defined (__SSE2__)
                const __m128i zero = _mm_setzero_si128();
                for (; x + 2 <= ow; x += 2, r0 += 16, r1 += 16, c0 += 16, c1 += 16, d += 8, b += 8)
                {
                    const __m128i a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (r0));
                    const __m128i c = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (r1));
                    _mm_storeu_si128 (reinterpret_cast<__m128i*> (c0), a);
                    _mm_storeu_si128 (reinterpret_cast<__m128i*> (c1), c);
                    const __m128i left = _mm_add_epi16 (_mm_unpacklo_epi8 (a, zero), _mm_unpacklo_epi8 (c, zero));
                    const __m128i right = _mm_add_epi16 (_mm_unpackhi_epi8 (a, zero), _mm_unpackhi_epi8 (c, zero));
                    const __m128i sum = _mm_add_epi16 (_mm_unpacklo_epi64 (left, right), _mm_unpackhi_epi64 (left, right));
                    const __m128i v = _mm_add_epi16 (_mm_slli_epi16 (sum, 6), _mm_srli_epi16 (sum, 2));
                    _mm_storeu_si128 (reinterpret_cast<__m128i*> (d), v);
                    const __m128i narrow = _mm_srli_epi16 (_mm_sub_epi16 (v, _mm_srli_epi16 (v, 8)), 8);
                    _mm_storel_epi64 (reinterpret_cast<__m128i*> (b), _mm_packus_epi16 (narrow, narrow));
                }
               #endif
                for (; x < ow; ++x, r0 += 8, r1 += 8, c0 += 8, c1 += 8, d += 4, b += 4)
                {
                    // The copy and all four sums before the first write, which may land on these bytes.
                    std::memcpy (c0, r0, 8);
                    std::memcpy (c1, r1, 8);
                    unsigned sums[4];
                    for (int c = 0; c < 4; ++c)
                        sums[c] = (unsigned) r0[c] + r0[c + 4] + r1[c] + r1[c + 4];
                    for (int c = 0; c < 4; ++c)
                    {
                        d[c] = (std::uint16_t) ((sums[c] * 257u) >> 2);
                        b[c] = narrowChainValue (d[c]);
                    }
                }
                if (w % 2 != 0)
                {
                    std::memcpy (c0, r0, 4);
                    std::memcpy (c1, r1, 4);
                }
            }
            if (h % 2 != 0)
                std::memcpy (copy + (std::size_t) (h - 1) * pitch, src + (std::size_t) (h - 1) * pitch, pitch);
        }

        /** The 2x2 box of four-channel 16-bit pixels, and the 8-bit samples of the result
            alongside when bytes is given. */
        void mipmapBoxRGBA16 (std::uint16_t* dest, unsigned char* bytes, const std::uint16_t* src, int w, int h)
        {
            const int ow = w / 2, oh = h / 2;
            const std::size_t pitch = (std::size_t) w * 4;
            for (int y = 0; y < oh; ++y)
            {
                const std::uint16_t* r0 = src + (std::size_t) (2 * y) * pitch;
                const std::uint16_t* r1 = r0 + pitch;
                std::uint16_t* d = dest + (std::size_t) y * (std::size_t) ow * 4;
                unsigned char* b = bytes != nullptr ? bytes + (std::size_t) y * (std::size_t) ow * 4 : nullptr;
                int x = 0;
               #if defined (__SSE2__)
                const __m128i zero = _mm_setzero_si128();
                const auto box = [zero] (const std::uint16_t* p0, const std::uint16_t* p1)
                {
                    const __m128i a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p0));
                    const __m128i c = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p1));
                    const __m128i sum = _mm_add_epi32 (_mm_add_epi32 (_mm_unpacklo_epi16 (a, zero), _mm_unpackhi_epi16 (a, zero)),
                                                       _mm_add_epi32 (_mm_unpacklo_epi16 (c, zero), _mm_unpackhi_epi16 (c, zero)));
                    // Biased by 0x8000 so that the signed pack keeps every 16-bit value.
                    return _mm_sub_epi32 (_mm_srli_epi32 (sum, 2), _mm_set1_epi32 (0x8000));
                };
                for (; x + 2 <= ow; x += 2, r0 += 16, r1 += 16, d += 8)
                {
                    const __m128i v = _mm_xor_si128 (_mm_packs_epi32 (box (r0, r1), box (r0 + 8, r1 + 8)), _mm_set1_epi16 ((short) 0x8000));
                    _mm_storeu_si128 (reinterpret_cast<__m128i*> (d), v);
                    if (b != nullptr)
                    {
                        const __m128i narrow = _mm_srli_epi16 (_mm_sub_epi16 (v, _mm_srli_epi16 (v, 8)), 8);
                        _mm_storel_epi64 (reinterpret_cast<__m128i*> (b), _mm_packus_epi16 (narrow, narrow));
                        b += 8;
                    }
                }
               #endif
                for (; x < ow; ++x, r0 += 8, r1 += 8, d += 4)
                {
                    for (int c = 0; c < 4; ++c)
                    {
                        d[c] = (std::uint16_t) (((std::uint32_t) r0[c] + r0[c + 4] + r1[c] + r1[c + 4]) >> 2);
                        if (b != nullptr)
                            *b++ = narrowChainValue (d[c]);
                    }
                }
            }
        }

        template <typename T, typename S = T>
        void mipmap2D (T* dest, const S* src, int w, int h, int n, int filter, float gamma)
        {
            if (filter != 0 && gamma == 1.0f && w > 1 && h > 1)
            {
                switch (n)
                {
                    case 1: mipmapBox2D<T, 1, S> (dest, src, w, h); return;
                    case 2: mipmapBox2D<T, 2, S> (dest, src, w, h); return;
                    case 3: mipmapBox2D<T, 3, S> (dest, src, w, h); return;
                    case 4: mipmapBox2D<T, 4, S> (dest, src, w, h); return;
                    default: break;
                }
            }

            const int ow = std::max (1, w / 2), oh = std::max (1, h / 2);
            const std::size_t dx = w > 1 ? (std::size_t) n : 0, dy = h > 1 ? (std::size_t) w * (std::size_t) n : 0;
            const bool box = filter != 0, linear = gamma == 1.0f;
            const float inverse = 1.0f / gamma;

            for (int y = 0; y < oh; ++y)
            {
                for (int x = 0; x < ow; ++x)
                {
                    const S* s = src + ((std::size_t) (2 * y) * (std::size_t) w + (std::size_t) (2 * x)) * (std::size_t) n;
                    T* d = dest + ((std::size_t) y * (std::size_t) ow + (std::size_t) x) * (std::size_t) n;
                    for (int c = 0; c < n; ++c)
                    {
                        const T a = widen<T> (s[c]), b = widen<T> (s[c + dx]), cc = widen<T> (s[c + dy]), dd = widen<T> (s[c + dx + dy]);
                        if (! box)
                        {
                            d[c] = a;
                        }
                        else if constexpr (std::is_same_v<T, float>)
                        {
                            if (linear)
                                d[c] = (a + b + cc + dd) * 0.25f;
                            else
                                d[c] = std::pow ((std::pow (a, gamma) + std::pow (b, gamma) + std::pow (cc, gamma) + std::pow (dd, gamma)) * 0.25f, inverse);
                        }
                        else
                        {
                            if (linear)
                            {
                                d[c] = (T) (((std::uint32_t) a + b + cc + dd) >> 2);
                            }
                            else
                            {
                                const float m = (std::pow ((float) a * mipmapUShortScale, gamma) + std::pow ((float) b * mipmapUShortScale, gamma)
                                                 + std::pow ((float) cc * mipmapUShortScale, gamma) + std::pow ((float) dd * mipmapUShortScale, gamma)) * 0.25f;
                                d[c] = (T) (std::int64_t) (std::pow (m, inverse) * 65535.0f);
                            }
                        }
                    }
                }
            }
        }

        template <typename T, typename S = T>
        void mipmap3D (T* dest, const S* src, int w, int h, int depth, int n, int filter, float gamma)
        {
            const int ow = std::max (1, w / 2), oh = std::max (1, h / 2), od = std::max (1, depth / 2);
            const std::size_t dx = w > 1 ? (std::size_t) n : 0;
            const std::size_t dy = h > 1 ? (std::size_t) w * (std::size_t) n : 0;
            const std::size_t dz = depth > 1 ? (std::size_t) w * (std::size_t) h * (std::size_t) n : 0;
            const bool box = filter != 0, linear = gamma == 1.0f;
            const float inverse = 1.0f / gamma;

            for (int z = 0; z < od; ++z)
            {
                for (int y = 0; y < oh; ++y)
                {
                    for (int x = 0; x < ow; ++x)
                    {
                        const S* s = src + (((std::size_t) (2 * z) * (std::size_t) h + (std::size_t) (2 * y)) * (std::size_t) w + (std::size_t) (2 * x)) * (std::size_t) n;
                        T* d = dest + (((std::size_t) z * (std::size_t) oh + (std::size_t) y) * (std::size_t) ow + (std::size_t) x) * (std::size_t) n;
                        for (int c = 0; c < n; ++c)
                        {
                            const T v[8] = { widen<T> (s[c]), widen<T> (s[c + dx]), widen<T> (s[c + dy]), widen<T> (s[c + dx + dy]),
                                             widen<T> (s[c + dz]), widen<T> (s[c + dx + dz]), widen<T> (s[c + dy + dz]), widen<T> (s[c + dx + dy + dz]) };
                            if (! box)
                            {
                                d[c] = v[0];
                            }
                            else if constexpr (std::is_same_v<T, float>)
                            {
                                if (linear)
                                {
                                    d[c] = (v[0] + v[1] + v[2] + v[3] + v[4] + v[5] + v[6] + v[7]) * 0.125f;
                                }
                                else
                                {
                                    float sum = 0.0f;
                                    for (int k = 0; k < 8; ++k)
                                        sum = sum + std::pow (v[k], gamma);
                                    d[c] = std::pow (sum * 0.125f, inverse);
                                }
                            }
                            else
                            {
                                if (linear)
                                {
                                    std::uint32_t sum = 0;
                                    for (int k = 0; k < 8; ++k)
                                        sum += v[k];
                                    d[c] = (T) (sum >> 3);
                                }
                                else
                                {
                                    float sum = 0.0f;
                                    for (int k = 0; k < 8; ++k)
                                        sum = sum + std::pow ((float) v[k] * mipmapUShortScale, gamma);
                                    d[c] = (T) (std::int64_t) (std::pow (sum * 0.125f, inverse) * 65535.0f);
                                }
                            }
                        }
                    }
                }
            }
        }

        template <typename T>
        T storeResized (float v) noexcept
        {
            if constexpr (std::is_same_v<T, float>)
                return v;
            else
                return (T) (std::int64_t) v;
        }

        /** The source columns (or rows) that each output column (or row) of the area kernel
            averages: the steps advance by the scale, keeping its fraction, and end at the edge. */
        struct AreaSpans
        {
            std::vector<int> start, count;

            AreaSpans (int outputs, float scale, int limit)
                : start ((std::size_t) outputs), count ((std::size_t) outputs)
            {
                float f = 0.0f;
                int at = 0;
                for (int i = 0; i < outputs; ++i)
                {
                    f = f + scale;
                    const int steps = (int) f;
                    f = f - (float) steps;
                    start[(std::size_t) i] = std::min (at, limit);
                    count[(std::size_t) i] = std::max (0, std::min (at + steps, limit) - at);
                    at += steps;
                }
            }
        };

        /** Sums `rows` rows of `samples` samples each into acc. */
        template <typename A, typename T>
        void sumRows (A* acc, const T* first, std::size_t pitch, int rows, std::size_t samples) noexcept
        {
            for (std::size_t k = 0; k < samples; ++k)
                acc[k] = (A) first[k];
            for (int r = 1; r < rows; ++r)
            {
                const T* row = first + (std::size_t) r * pitch;
                for (std::size_t k = 0; k < samples; ++k)
                    acc[k] = (A) (acc[k] + row[k]);
            }
        }

       #if defined (__SSE2__)
        /** One output row of four-channel 8-bit pixels from the column sums of its source rows.
            Each quotient comes from the float reciprocal and is then corrected by one either
            way; with sums and counts below 2^24 every step is exact, so it is the floor. */
        void averageColumnsRGBA8 (unsigned char* d, const std::uint16_t* acc, const AreaSpans& columns, int rows,
                                  const float* counts, const float* reciprocals)
        {
            const __m128i zero = _mm_setzero_si128();
            const __m128 one = _mm_set1_ps (1.0f), zeroF = _mm_setzero_ps();
            const int W = (int) columns.start.size();
            for (int j = 0; j < W; ++j, d += 4)
            {
                const int cols = columns.count[(std::size_t) j];
                if (cols == 0 || rows == 0)
                {
                    std::memset (d, 0, 4);
                    continue;
                }
                const std::uint16_t* a = acc + (std::size_t) columns.start[(std::size_t) j] * 4;
                __m128i sum = zero;
                for (int t = 0; t < cols; ++t, a += 4)
                    sum = _mm_add_epi32 (sum, _mm_unpacklo_epi16 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (a)), zero));
                const __m128 total = _mm_cvtepi32_ps (sum);
                const __m128 count = _mm_set1_ps (counts[j]);
                __m128 q = _mm_cvtepi32_ps (_mm_cvttps_epi32 (_mm_mul_ps (total, _mm_set1_ps (reciprocals[j]))));
                const __m128 r = _mm_sub_ps (total, _mm_mul_ps (q, count));
                q = _mm_add_ps (q, _mm_and_ps (_mm_cmpge_ps (r, count), one));
                q = _mm_sub_ps (q, _mm_and_ps (_mm_cmplt_ps (r, zeroF), one));
                const __m128i words = _mm_packs_epi32 (_mm_cvttps_epi32 (q), zero);
                const int packed = _mm_cvtsi128_si32 (_mm_packus_epi16 (words, zero));
                std::memcpy (d, &packed, 4);
            }
        }

        /** Divisors of column sums of 8-bit samples by a multiply: t / c == (2t * m) >> 16 for
            every t up to 255 c, checked for each count when it is first asked for. */
        class SumDivisors
        {
        public:
            /** Answers the multiplier for count c (0 for c == 0), or -1 if none is exact. */
            int multiplierFor (int c)
            {
                if (c == 0)
                    return 0;
                if (c > 128)
                    return -1;
                if ((std::size_t) c >= multipliers.size())
                    multipliers.resize ((std::size_t) c + 1, -2);
                int& m = multipliers[(std::size_t) c];
                if (m == -2)
                {
                    m = (32768 + c - 1) / c;
                    for (unsigned t = 0; t <= 255u * (unsigned) c && m > 0; ++t)
                        if (((2u * t * (unsigned) m) >> 16) != t / (unsigned) c)
                            m = -1;
                }
                return m;
            }

        private:
            std::vector<int> multipliers;
        };

        /** One output row of four-channel 8-bit pixels: each column-sum total times the
            multiplier of its count. Neighbours that both average two columns, the common case
            when shrinking by two to three, go two at a time. */
        void averageColumnsRGBA8ByMultiply (unsigned char* d, const std::uint16_t* acc, const AreaSpans& columns,
                                            const std::uint64_t* multipliers, int pairMultiplier)
        {
            const int W = (int) columns.start.size();
            const int* start = columns.start.data();
            const int* count = columns.count.data();
            const __m128i pairM = _mm_set1_epi16 ((short) pairMultiplier);
            int j = 0;
            while (j < W)
            {
                if (count[j] == 2 && j + 1 < W && count[j + 1] == 2)
                {
                    // Source pixels s to s + 3, consecutive: the halves of two loads pair up.
                    const std::uint16_t* a = acc + (std::size_t) start[j] * 4;
                    const __m128i left = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (a));
                    const __m128i right = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (a + 8));
                    const __m128i sum = _mm_add_epi16 (_mm_unpacklo_epi64 (left, right), _mm_unpackhi_epi64 (left, right));
                    const __m128i q = _mm_mulhi_epu16 (_mm_slli_epi16 (sum, 1), pairM);
                    _mm_storel_epi64 (reinterpret_cast<__m128i*> (d), _mm_packus_epi16 (q, q));
                    d += 8;
                    j += 2;
                    continue;
                }
                const std::uint16_t* a = acc + (std::size_t) start[j] * 4;
                __m128i sum = _mm_setzero_si128();
                for (int t = 0; t < count[j]; ++t)
                    sum = _mm_add_epi16 (sum, _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (a + 4 * t)));
                const __m128i q = _mm_mulhi_epu16 (_mm_slli_epi16 (sum, 1), _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (multipliers + j)));
                const int packed = _mm_cvtsi128_si32 (_mm_packus_epi16 (q, q));
                std::memcpy (d, &packed, 4);
                d += 4;
                ++j;
            }
        }
       #endif

        /** The area kernel of integer samples, rows first: the source rows of each output row
            are summed column by column, then the column sums of each output pixel. The sums are
            exact, so this equals summing each block pixel by pixel. Answers false, having
            written nothing, when the column sums could overflow 32 bits. */
        template <typename T>
        bool resizeAreaSeparable (T* dest, const T* src, int w, int h, int W, int H, int n, float sx, float sy)
        {
            const AreaSpans columns (W, sx, w), rowSpans (H, sy, h);
            const int maxRows = *std::max_element (rowSpans.count.begin(), rowSpans.count.end());
            const int maxCols = *std::max_element (columns.count.begin(), columns.count.end());
            constexpr std::uint64_t maxSample = std::is_same_v<T, std::uint8_t> ? 255u : 65535u;
            if ((std::uint64_t) maxRows * maxSample > 0xffffffffu)
                return false;

            const std::size_t pitch = (std::size_t) w * (std::size_t) n;
            const std::size_t outPitch = (std::size_t) W * (std::size_t) n;

           #if defined (__SSE2__)
            if constexpr (std::is_same_v<T, std::uint8_t>)
            {
                if (n == 4 && (std::uint64_t) maxRows * maxSample <= 0xffffu
                    && (std::uint64_t) maxRows * (std::uint64_t) maxCols * (maxSample + 1) < (1u << 24))
                {
                    std::vector<std::uint16_t> acc (pitch);
                    std::vector<float> counts ((std::size_t) W), reciprocals ((std::size_t) W);
                    std::vector<std::uint64_t> multipliers ((std::size_t) W);
                    SumDivisors divisors;
                    int countsFor = -1, pairMultiplier = 0;
                    bool byMultiply = false;
                    for (int i = 0; i < H; ++i)
                    {
                        const int rows = rowSpans.count[(std::size_t) i];
                        if (rows > 0)
                            sumRows (acc.data(), src + (std::size_t) rowSpans.start[(std::size_t) i] * pitch, pitch, rows, pitch);
                        if (rows != countsFor)
                        {
                            pairMultiplier = divisors.multiplierFor (rows * 2);
                            byMultiply = pairMultiplier >= 0;
                            for (std::size_t j = 0; j < (std::size_t) W; ++j)
                            {
                                const int count = rows * columns.count[j];
                                counts[j] = (float) count;
                                reciprocals[j] = count > 0 ? 1.0f / counts[j] : 0.0f;
                                const int m = byMultiply ? divisors.multiplierFor (count) : -1;
                                byMultiply = m >= 0;
                                multipliers[j] = (std::uint64_t) (m & 0xffff) * 0x0001000100010001ull;
                            }
                            countsFor = rows;
                        }
                        unsigned char* d = dest + (std::size_t) i * outPitch;
                        if (byMultiply)
                            averageColumnsRGBA8ByMultiply (d, acc.data(), columns, multipliers.data(), pairMultiplier);
                        else
                            averageColumnsRGBA8 (d, acc.data(), columns, rows, counts.data(), reciprocals.data());
                    }
                    return true;
                }
            }
           #endif

            std::vector<std::uint32_t> acc (pitch);
            for (int i = 0; i < H; ++i)
            {
                const int rows = rowSpans.count[(std::size_t) i];
                if (rows > 0)
                    sumRows (acc.data(), src + (std::size_t) rowSpans.start[(std::size_t) i] * pitch, pitch, rows, pitch);
                T* d = dest + (std::size_t) i * outPitch;
                for (int j = 0; j < W; ++j, d += n)
                {
                    const std::int64_t count = (std::int64_t) rows * columns.count[(std::size_t) j];
                    const std::uint32_t* a = acc.data() + (std::size_t) columns.start[(std::size_t) j] * (std::size_t) n;
                    for (int c = 0; c < n; ++c)
                    {
                        std::int64_t sum = 0;
                        for (int t = 0; t < columns.count[(std::size_t) j]; ++t)
                            sum += a[(std::size_t) t * (std::size_t) n + (std::size_t) c];
                        d[c] = count == 0 ? T (0) : (T) (sum / count);
                    }
                }
            }
            return true;
        }

        template <typename T>
        void resizeKernel (T* dest, const T* src, int w, int h, int W, int H, int n)
        {
            if (W <= 0 || H <= 0 || w <= 0 || h <= 0)
                return;
            const float sx = W >= 2 ? (float) (w - 1) / (float) (W - 1) : (float) w;
            const float sy = H >= 2 ? (float) (h - 1) / (float) (H - 1) : (float) h;
            const std::size_t pitch = (std::size_t) w * (std::size_t) n;

            if (sx > 1.0f && sy > 1.0f)
            {
                if constexpr (! std::is_same_v<T, float>)
                {
                    if (resizeAreaSeparable (dest, src, w, h, W, H, n, sx, sy))
                        return;
                }

                // Float samples, and integer blocks too tall for 32-bit column sums: pixel by
                // pixel, in the order the sums have always been taken.
                using Sum = std::conditional_t<std::is_same_v<T, float>, float, std::int64_t>;
                float fy = 0.0f;
                int y0 = 0;
                for (int i = 0; i < H; ++i)
                {
                    fy = fy + sy;
                    const int rows = (int) fy;
                    fy = fy - (float) rows;
                    float fx = 0.0f;
                    int x0 = 0;
                    for (int j = 0; j < W; ++j)
                    {
                        fx = fx + sx;
                        const int cols = (int) fx;
                        fx = fx - (float) cols;
                        Sum sums[4] = {};
                        std::int64_t count = 0;
                        for (int y = y0; y < y0 + rows && y < h; ++y)
                        {
                            for (int x = x0; x < x0 + cols && x < w; ++x)
                            {
                                const T* s = src + (std::size_t) y * pitch + (std::size_t) x * (std::size_t) n;
                                for (int c = 0; c < n; ++c)
                                    sums[c] += (Sum) s[c];
                                ++count;
                            }
                        }
                        T* d = dest + ((std::size_t) i * (std::size_t) W + (std::size_t) j) * (std::size_t) n;
                        for (int c = 0; c < n; ++c)
                        {
                            if (count == 0)
                                d[c] = T (0);
                            else if constexpr (std::is_same_v<T, float>)
                                d[c] = sums[c] / (float) count;
                            else
                                d[c] = (T) (sums[c] / count);
                        }
                        x0 += cols;
                    }
                    y0 += rows;
                }
                return;
            }

            for (int i = 0; i < H; ++i)
            {
                const float py = sy * (float) i;
                int r = (int) py;
                const float ty = py - (float) r;
                if (r >= h)
                    r = h - 1;
                for (int j = 0; j < W; ++j)
                {
                    const float px = sx * (float) j;
                    int c = (int) px;
                    const float tx = px - (float) c;
                    if (c >= w)
                        c = w - 1;
                    const T* s = src + (std::size_t) r * pitch + (std::size_t) c * (std::size_t) n;
                    T* d = dest + ((std::size_t) i * (std::size_t) W + (std::size_t) j) * (std::size_t) n;
                    for (int k = 0; k < n; ++k)
                    {
                        if (c < w - 1 && r < h - 1)
                            d[k] = storeResized<T> ((1.0f - tx) * (1.0f - ty) * (float) s[k] + tx * (1.0f - ty) * (float) s[k + n]
                                                    + (1.0f - tx) * ty * (float) s[k + pitch] + tx * ty * (float) s[k + pitch + n]);
                        else if (c < w - 1)
                            d[k] = storeResized<T> ((1.0f - tx) * (float) s[k] + tx * (float) s[k + n]);
                        else if (r < h - 1)
                            d[k] = storeResized<T> ((1.0f - ty) * (float) s[k] + ty * (float) s[k + pitch]);
                        else
                            d[k] = s[k];
                    }
                }
            }
        }

        int levelCount (int w, int h, int d) noexcept
        {
            int count = 1;
            while (w > 1 || h > 1 || d > 1)
            {
                if (w > 1) w >>= 1;
                if (h > 1) h >>= 1;
                if (d > 1) d >>= 1;
                ++count;
            }
            return count;
        }
    }

    void Image::mipmapUShort2D (std::uint16_t* dest, const std::uint16_t* src, int w, int h, int n, int filter, float gamma)
    {
        if (n == 4 && filter != 0 && gamma == 1.0f && w > 1 && h > 1)
            mipmapBoxRGBA16 (dest, nullptr, src, w, h);
        else
            mipmap2D (dest, src, w, h, n, filter, gamma);
    }

    void Image::mipmapFloat2D (float* dest, const float* src, int w, int h, int n, int filter, float gamma)
    {
        mipmap2D (dest, src, w, h, n, filter, gamma);
    }

    void Image::mipmapUShort3D (std::uint16_t* dest, const std::uint16_t* src, int w, int h, int d, int n, int filter, float gamma)
    {
        mipmap3D (dest, src, w, h, d, n, filter, gamma);
    }

    void Image::mipmapFloat3D (float* dest, const float* src, int w, int h, int d, int n, int filter, float gamma)
    {
        mipmap3D (dest, src, w, h, d, n, filter, gamma);
    }

    void Image::resizeUChar (unsigned char* dest, const unsigned char* src, int w, int h, int W, int H, int n)
    {
        resizeKernel (dest, src, w, h, W, H, n);
    }

    void Image::resizeUShort (std::uint16_t* dest, const std::uint16_t* src, int w, int h, int W, int H, int n)
    {
        resizeKernel (dest, src, w, h, W, H, n);
    }

    void Image::resizeFloat (float* dest, const float* src, int w, int h, int W, int H, int n)
    {
        resizeKernel (dest, src, w, h, W, H, n);
    }

    //==============================================================================
    int Image::createMipmaps (int filter, float gamma)
    {
        if (data == nullptr)
        {
            Log::error ("Image::createMipmaps(): image is not loaded\n");
            return 0;
        }
        if (! isRawFormat() || isCombinedFormat())
        {
            Log::error ("Image::createMipmaps(): can't create mipmaps for %s image\n", getFormatName());
            return 0;
        }

        if (format <= IMAGE_FORMAT_RGBA8)
            return createMipmapsUChar (filter, gamma);

        const int original = format;
        if (isHalfFormat())
            convertToFormat (format + 4);

        const std::size_t oldLayer = getSize() / (std::size_t) num_layers;
        unsigned char* old = data;
        num_mipmaps = (std::int16_t) levelCount (width, height, type == IMAGE_3D ? depth : 1);
        const std::size_t size = getSize();
        const std::size_t newLayer = size / (std::size_t) num_layers;
        data = new unsigned char[std::max<std::size_t> (size, 1)];

        const bool isFloat = isFloatFormat() != 0;
        const int n = getPixelSize() / (isFloat ? 4 : 2);
        for (int layer = 0; layer < num_layers; ++layer)
        {
            unsigned char* base = data + (std::size_t) layer * newLayer;
            std::memcpy (base, old + (std::size_t) layer * oldLayer, getMipmapSize (0));
            for (int j = 0; j + 1 < num_mipmaps; ++j)
            {
                unsigned char* src = base + getOffset (j);
                unsigned char* dst = base + getOffset (j + 1);
                const int w = getWidth (j), h = getHeight (j), d = getDepth (j);
                if (type == IMAGE_3D)
                {
                    if (isFloat)
                        mipmapFloat3D ((float*) dst, (const float*) src, w, h, d, n, filter, gamma);
                    else
                        mipmapUShort3D ((std::uint16_t*) dst, (const std::uint16_t*) src, w, h, d, n, filter, gamma);
                }
                else
                {
                    if (isFloat)
                        mipmapFloat2D ((float*) dst, (const float*) src, w, h, n, filter, gamma);
                    else
                        mipmapUShort2D ((std::uint16_t*) dst, (const std::uint16_t*) src, w, h, n, filter, gamma);
                }
            }
        }
        delete[] old;

        if (format != original)
            convertToFormat (original);
        return 1;
    }

    int Image::createMipmapsUChar (int filter, float gamma)
    {
        // The chain is worked out in 16 bits, as for a 16-bit image, and each level brought back
        // to 8 bits as it is built; level 1 is built straight from the 8-bit level 0.
        const int n = getPixelSize();
        const bool volume = type == IMAGE_3D;
        const std::size_t oldLayer = getSize() / (std::size_t) num_layers;
        unsigned char* old = data;
        num_mipmaps = (std::int16_t) levelCount (width, height, volume ? depth : 1);
        const std::size_t size = getSize();
        const std::size_t newLayer = size / (std::size_t) num_layers;
        data = new unsigned char[std::max<std::size_t> (size, 1)];

        const std::size_t level0 = getMipmapSize (0);
        const std::size_t chainSize = newLayer - level0;
        const bool fastBox = ! volume && n == 4 && filter != 0 && gamma == 1.0f;

        // The box kernels of four-channel images build a layer's chain over the layer's old
        // level 0 when it fits, which saves a scratch buffer the size of all other levels.
        const bool inPlace = fastBox && width > 1 && height > 1 && chainSize * 2 <= oldLayer;
        std::unique_ptr<std::uint16_t[]> scratch;
        if (! inPlace)
            scratch.reset (new std::uint16_t[std::max<std::size_t> (chainSize, 1)]);

        for (int layer = 0; layer < num_layers; ++layer)
        {
            unsigned char* const source = old + (std::size_t) layer * oldLayer;
            unsigned char* base = data + (std::size_t) layer * newLayer;
            std::uint16_t* const chain = inPlace ? reinterpret_cast<std::uint16_t*> (source) : scratch.get();
            // The box kernel copies level 0 as it reads it.
            if (! (fastBox && width > 1 && height > 1))
                std::memcpy (base, source, level0);
            for (int j = 0; j + 1 < num_mipmaps; ++j)
            {
                const std::size_t at = getOffset (j + 1) - level0;
                std::uint16_t* dst = chain + at;
                unsigned char* bytes = base + level0 + at;
                const int w = getWidth (j), h = getHeight (j), d = getDepth (j);
                if (fastBox && w > 1 && h > 1)
                {
                    // The 8-bit samples of the level are written alongside.
                    if (j == 0)
                        mipmapBoxRGBA8 (dst, bytes, base, source, w, h);
                    else
                        mipmapBoxRGBA16 (dst, bytes, chain + (getOffset (j) - level0), w, h);
                    continue;
                }
                if (j == 0)
                {
                    if (volume)
                        mipmap3D<std::uint16_t, std::uint8_t> (dst, source, w, h, d, n, filter, gamma);
                    else
                        mipmap2D<std::uint16_t, std::uint8_t> (dst, source, w, h, n, filter, gamma);
                }
                else
                {
                    const std::uint16_t* src = chain + (getOffset (j) - level0);
                    if (volume)
                        mipmap3D (dst, src, w, h, d, n, filter, gamma);
                    else
                        mipmap2D (dst, src, w, h, n, filter, gamma);
                }
                narrowChain (bytes, dst, getMipmapSize (j + 1));
            }
        }
        delete[] old;
        return 1;
    }

    int Image::resize (int W, int H)
    {
        if (data == nullptr)
        {
            Log::error ("Image::resize(): image is not loaded\n");
            return 0;
        }
        if (W < 1 || H < 1)
        {
            Log::error ("Image::resize(): can't resize %s image to %dx%d\n", getFormatName(), W, H);
            return 0;
        }

        for (int i = 0; i < num_mipmaps; ++i)
        {
            if (getWidth (i) != W || getHeight (i) != H)
                continue;
            const std::size_t oldLayer = getSize() / (std::size_t) num_layers;
            const std::size_t skip = getOffset (i);
            const int layers = num_layers;
            unsigned char* old = data;
            depth = getDepth (i);
            width = W;
            height = H;
            num_mipmaps = (std::int16_t) (num_mipmaps - i);
            const std::size_t size = getSize();
            const std::size_t newLayer = size / (std::size_t) layers;
            data = new unsigned char[std::max<std::size_t> (size, 1)];
            for (int layer = 0; layer < layers; ++layer)
                std::memcpy (data + (std::size_t) layer * newLayer, old + (std::size_t) layer * oldLayer + skip, newLayer);
            delete[] old;
            return 1;
        }

        if (! isRawFormat() || isCombinedFormat())
        {
            Log::error ("Image::resize(): can't resize %s image\n", getFormatName());
            return 0;
        }
        if (type == IMAGE_3D || type == IMAGE_2D_ARRAY)
        {
            Log::error ("Image::resize(): can't resize %s image\n", getTypeName());
            return 0;
        }

        const int original = format;
        if (isHalfFormat())
            convertToFormat (format + 4);

        const int oldWidth = width, oldHeight = height;
        const std::size_t oldFace = getSize() / (std::size_t) num_layers;
        unsigned char* old = data;
        width = W;
        height = H;
        num_mipmaps = 1;
        const std::size_t size = getSize();
        const std::size_t newFace = size / (std::size_t) num_layers;
        data = new unsigned char[std::max<std::size_t> (size, 1)];

        const int element = elementSize();
        const int n = getPixelSize() / element;
        for (int face = 0; face < num_layers; ++face)
        {
            const unsigned char* src = old + (std::size_t) face * oldFace;
            unsigned char* dst = data + (std::size_t) face * newFace;
            if (element == 1)
                resizeUChar (dst, src, oldWidth, oldHeight, W, H, n);
            else if (element == 2)
                resizeUShort ((std::uint16_t*) dst, (const std::uint16_t*) src, oldWidth, oldHeight, W, H, n);
            else
                resizeFloat ((float*) dst, (const float*) src, oldWidth, oldHeight, W, H, n);
        }
        delete[] old;

        if (format != original)
            convertToFormat (original);
        return 1;
    }
}
