#include "engine/image/Image.h"
#include "engine/image/ImageCodecs.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

#if defined (__GNUC__) && (defined (__x86_64__) || defined (__i386__))
 #define KVN_IMAGE_X86_KERNELS 1
 #include <cpuid.h>
 #include <immintrin.h>
#endif

namespace kvn
{
    //==============================================================================
    float Image::halfToFloat (std::uint16_t half) noexcept
    {
        const std::uint32_t sign = (std::uint32_t) (half & 0x8000) << 16;
        std::uint32_t exponent = (half >> 10) & 0x1f;
        std::uint32_t mantissa = half & 0x3ff;
        std::uint32_t bits;

        if (exponent == 0)
        {
            if (mantissa == 0)
            {
                bits = sign;
            }
            else
            {
                exponent = 113;
                while ((mantissa & 0x400) == 0)
                {
                    mantissa <<= 1;
                    --exponent;
                }
                bits = sign | (exponent << 23) | ((mantissa & 0x3ff) << 13);
            }
        }
        else if (exponent == 31)
        {
            bits = sign | 0x7f800000u | (mantissa << 13);
        }
        else
        {
            bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
        }

        float f;
        std::memcpy (&f, &bits, 4);
        return f;
    }

    std::uint16_t Image::floatToHalf (float value) noexcept
    {
        // Branch-free, so that the bulk loops below give the same halves as this one.
        std::uint32_t bits;
        std::memcpy (&bits, &value, 4);
        const std::uint32_t sign = (bits >> 16) & 0x8000;
        const std::uint32_t a = bits & 0x7fffffff;

        // Normal halves: exponent rebiased, mantissa truncated.
        const std::uint32_t normal = (a >> 13) - (112u << 10);

        // Below the smallest normal half: the magnitude in units of 2^-24, truncated (exact, as
        // scaling by a power of two is). Larger values are masked out before the conversion.
        const std::uint32_t smallBits = a < 0x38800000u ? a : 0u;
        float small;
        std::memcpy (&small, &smallBits, 4);
        const std::uint32_t subnormal = (std::uint32_t) (std::int32_t) (small * 16777216.0f);

        std::uint32_t r = a < 0x38800000u ? subnormal : normal;
        r = a >= 0x47800000u ? 0x7bffu : r;                                   // beyond the half range: the largest half
        r = a >= 0x7f800000u ? (0x7c00u | (a > 0x7f800000u ? 0x200u : 0u)) : r;   // infinity, or a quiet NaN
        return (std::uint16_t) (sign | r);
    }

    namespace
    {
       #if defined (__SSE2__)
        /** Four floats to four halves in 32-bit lanes, as floatToHalf() without the sign. */
        inline __m128i floatsToHalvesUnsigned (__m128i bits) noexcept
        {
            const __m128i a = _mm_and_si128 (bits, _mm_set1_epi32 (0x7fffffff));
            const __m128i normal = _mm_sub_epi32 (_mm_srli_epi32 (a, 13), _mm_set1_epi32 (112 << 10));
            const __m128i isSmall = _mm_cmplt_epi32 (a, _mm_set1_epi32 (0x38800000));
            const __m128 small = _mm_castsi128_ps (_mm_and_si128 (a, isSmall));
            const __m128i subnormal = _mm_cvttps_epi32 (_mm_mul_ps (small, _mm_set1_ps (16777216.0f)));
            __m128i r = _mm_or_si128 (_mm_and_si128 (isSmall, subnormal), _mm_andnot_si128 (isSmall, normal));
            const __m128i isLarge = _mm_cmpgt_epi32 (a, _mm_set1_epi32 (0x477fffff));
            r = _mm_or_si128 (_mm_and_si128 (isLarge, _mm_set1_epi32 (0x7bff)), _mm_andnot_si128 (isLarge, r));
            const __m128i isSpecial = _mm_cmpgt_epi32 (a, _mm_set1_epi32 (0x7f7fffff));
            const __m128i isNaN = _mm_cmpgt_epi32 (a, _mm_set1_epi32 (0x7f800000));
            const __m128i special = _mm_or_si128 (_mm_set1_epi32 (0x7c00), _mm_and_si128 (isNaN, _mm_set1_epi32 (0x200)));
            return _mm_or_si128 (_mm_and_si128 (isSpecial, special), _mm_andnot_si128 (isSpecial, r));
        }
       #endif

       #if defined (KVN_IMAGE_X86_KERNELS)
        /** What the processor offers beyond SSE2, for the loops built for it. */
        struct ProcessorFeatures
        {
            bool ssse3, avx2, f16c;
        };

        const ProcessorFeatures& processorFeatures() noexcept
        {
            static const ProcessorFeatures features = []
            {
                __builtin_cpu_init();
                const bool avx2 = __builtin_cpu_supports ("avx2") != 0;

                // F16C is asked of the processor itself: not every compiler names it to the builtin.
                unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
                const bool f16c = __get_cpuid (1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_F16C) != 0;

                return ProcessorFeatures { __builtin_cpu_supports ("ssse3") != 0, avx2, avx2 && f16c };
            }();
            return features;
        }

        /** Eight floats a step through the processor's conversion, rounding toward zero, which
            narrows as floatToHalf() does (beyond the range to the largest half, subnormals
            truncated) except for NaNs, which all become the one quiet NaN of their sign.
            Answers how many floats it converted. */
        __attribute__ ((target ("avx2,f16c")))
        std::size_t floatsToHalvesF16c (const float* src, std::uint16_t* dst, std::size_t n) noexcept
        {
            const __m128i quietNaN = _mm_set1_epi16 (0x7e00), signBit = _mm_set1_epi16 ((short) 0x8000);
            std::size_t i = 0;
            for (; i + 8 <= n; i += 8)
            {
                const __m256 v = _mm256_loadu_ps (src + i);
                const __m128i halves = _mm256_cvtps_ph (v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
                const __m256i nan = _mm256_castps_si256 (_mm256_cmp_ps (v, v, _CMP_UNORD_Q));
                const __m128i nan16 = _mm_packs_epi32 (_mm256_castsi256_si128 (nan), _mm256_extracti128_si256 (nan, 1));
                const __m128i fixed = _mm_or_si128 (_mm_and_si128 (halves, signBit), quietNaN);
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (dst + i), _mm_blendv_epi8 (halves, fixed, nan16));
            }
            return i;
        }
       #endif

        /** Narrows n floats to halves, each as floatToHalf() gives it. */
        void floatsToHalves (const float* src, std::uint16_t* dst, std::size_t n) noexcept
        {
            std::size_t i = 0;
           #if defined (KVN_IMAGE_X86_KERNELS)
            if (processorFeatures().f16c)
                i = floatsToHalvesF16c (src, dst, n);
           #endif
           #if defined (__SSE2__)
            for (; i + 8 <= n; i += 8)
            {
                const __m128i lo = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + i));
                const __m128i hi = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + i + 4));
                // Magnitudes stay below 0x8000, and the sign words of the arithmetic shift fit
                // 16 bits, so the saturating packs are exact.
                const __m128i magnitude = _mm_packs_epi32 (floatsToHalvesUnsigned (lo), floatsToHalvesUnsigned (hi));
                const __m128i sign = _mm_and_si128 (_mm_packs_epi32 (_mm_srai_epi32 (lo, 16), _mm_srai_epi32 (hi, 16)), _mm_set1_epi16 ((short) 0x8000));
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (dst + i), _mm_or_si128 (magnitude, sign));
            }
           #endif
            for (; i < n; ++i)
                dst[i] = Image::floatToHalf (src[i]);
        }
    }

    //==============================================================================
    namespace
    {
        // Channel kinds of the formats 0-15: 0 8-bit, 1 16-bit, 2 half, 3 float.
        template <int K> struct ChannelType;
        template <> struct ChannelType<0> { using T = std::uint8_t; };
        template <> struct ChannelType<1> { using T = std::uint16_t; };
        template <> struct ChannelType<2> { using T = std::uint16_t; };
        template <> struct ChannelType<3> { using T = float; };

        template <int SK, int DK>
        inline typename ChannelType<DK>::T convertChannel (typename ChannelType<SK>::T v) noexcept
        {
            if constexpr (SK == DK)
                return v;
            else if constexpr (SK == 0 && DK == 1)
                return (std::uint16_t) (v * 257u);
            else if constexpr (SK == 1 && DK == 0)
                return (std::uint8_t) (v / 257u);
            else if constexpr (SK == 2 && DK == 3)
                return Image::halfToFloat (v);
            else
                return Image::floatToHalf (v);
        }

        template <int K>
        constexpr typename ChannelType<K>::T alphaOf() noexcept
        {
            if constexpr (K == 0)
                return 255;
            else if constexpr (K == 1)
                return 65535;
            else if constexpr (K == 2)
                return 15360;
            else
                return 1.0f;
        }

       #if defined (KVN_IMAGE_X86_KERNELS)
        /** RGB8 to RGBA8, four pixels a step; answers how many pixels it converted. */
        __attribute__ ((target ("ssse3")))
        std::size_t expandRGB8ToRGBA8Ssse3 (const unsigned char* src, unsigned char* dst, std::size_t n) noexcept
        {
            const __m128i spread = _mm_setr_epi8 (0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
            const __m128i alpha = _mm_set1_epi32 ((int) 0xff000000u);
            std::size_t i = 0;
            // Each step reads 16 bytes, 4 past the four pixels it converts.
            for (; i + 6 <= n; i += 4)
            {
                const __m128i rgb = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + i * 3));
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (dst + i * 4), _mm_or_si128 (_mm_shuffle_epi8 (rgb, spread), alpha));
            }
            return i;
        }
       #endif

        template <int SF, int DF>
        void convertRun (const unsigned char* source, unsigned char* dest, std::size_t n)
        {
            constexpr int SK = SF / 4, SC = SF % 4 + 1, DK = DF / 4, DC = DF % 4 + 1;
            using S = typename ChannelType<SK>::T;
            using D = typename ChannelType<DK>::T;
            const S* src = reinterpret_cast<const S*> (source);
            D* dst = reinterpret_cast<D*> (dest);

            if constexpr (SK == 3 && DK == 2 && SC == DC)
            {
                floatsToHalves (src, dst, n * (std::size_t) SC);
                return;
            }
           #if defined (KVN_IMAGE_X86_KERNELS)
            if constexpr (SF == IMAGE_FORMAT_RGB8 && DF == IMAGE_FORMAT_RGBA8)
            {
                if (processorFeatures().ssse3)
                {
                    const std::size_t done = expandRGB8ToRGBA8Ssse3 (source, dest, n);
                    src += done * 3;
                    dst += done * 4;
                    n -= done;
                }
            }
           #endif

            for (std::size_t i = 0; i < n; ++i, src += SC, dst += DC)
            {
                for (int c = 0; c < DC; ++c)
                {
                    if (c < SC)
                        dst[c] = convertChannel<SK, DK> (src[c]);
                    else if (c == 3)
                        dst[c] = alphaOf<DK>();
                    else
                        dst[c] = D (0);
                }
            }
        }

        using ConvertRun = void (*) (const unsigned char*, unsigned char*, std::size_t);

        template <std::size_t I>
        constexpr ConvertRun convertRunAt() noexcept
        {
            constexpr int SF = (int) I / 16, DF = (int) I % 16;
            if constexpr ((SF < 8) == (DF < 8))
                return &convertRun<SF, DF>;
            else
                return nullptr;
        }

        template <std::size_t... I>
        constexpr std::array<ConvertRun, sizeof... (I)> makeConvertRuns (std::index_sequence<I...>) noexcept
        {
            return { convertRunAt<I>()... };
        }

        constexpr auto convertRuns = makeConvertRuns (std::make_index_sequence<256>());

        int baseFormatOf (int f) noexcept
        {
            switch (f)
            {
                case IMAGE_FORMAT_DXT1: case IMAGE_FORMAT_ETC1: case IMAGE_FORMAT_ETC2: case IMAGE_FORMAT_ATC1:
                    return IMAGE_FORMAT_RGB8;
                case IMAGE_FORMAT_ATI1: case IMAGE_FORMAT_EAC1:
                    return IMAGE_FORMAT_R8;
                case IMAGE_FORMAT_ATI2: case IMAGE_FORMAT_EAC2:
                    return IMAGE_FORMAT_RG8;
                default:
                    return IMAGE_FORMAT_RGBA8;
            }
        }

        bool isPowerOfTwo (int v) noexcept    { return v > 0 && (v & (v - 1)) == 0; }
    }

    void Image::convertPixels (int target)
    {
        const std::size_t n = getSize() / (std::size_t) getPixelSize();
        unsigned char* dest = new unsigned char[std::max<std::size_t> (n * (std::size_t) getFormatPixelSize (target), 1)];
        convertRuns[(std::size_t) format * 16 + (std::size_t) target] (data, dest, n);
        delete[] data;
        data = dest;
        format = (std::int8_t) target;
    }

    int Image::convertToFormat (int target)
    {
        for (;;)
        {
            if (data == nullptr)
            {
                Log::error ("Image::convertToFormat(): image is not loaded\n");
                return 0;
            }
            if (format == target)
                return 1;

            if (isCombinedFormat())
            {
                if (! decombine())
                    return 0;
                continue;
            }

            if (target >= IMAGE_FORMAT_R5G6B5 && target <= IMAGE_FORMAT_RGB10A2)
            {
                const int base = target == IMAGE_FORMAT_R5G6B5 ? IMAGE_FORMAT_RGB8
                               : target == IMAGE_FORMAT_RGB10A2 ? IMAGE_FORMAT_RGBA16 : IMAGE_FORMAT_RGBA8;
                if (! convertToFormat (base))
                    return 0;
                return combine (target == IMAGE_FORMAT_R5G6B5 ? -1 : target);
            }

            if (isCompressedFormat())
            {
                const int f = format;
                const std::size_t size = getSize();
                if ((f == IMAGE_FORMAT_ATI1 && target == IMAGE_FORMAT_DXT1) || (f == IMAGE_FORMAT_ATI2 && target == IMAGE_FORMAT_DXT5))
                {
                    transcodeBC4ToS3TC (data, size, f == IMAGE_FORMAT_ATI1 ? 8 : 16);
                }
                else if ((f == IMAGE_FORMAT_DXT1 && target == IMAGE_FORMAT_ATI1) || (f == IMAGE_FORMAT_DXT5 && target == IMAGE_FORMAT_ATI2))
                {
                    transcodeS3TCToBC4 (data, size, f == IMAGE_FORMAT_DXT1 ? 8 : 16);
                }
                else if ((f == IMAGE_FORMAT_ATI1 && target == IMAGE_FORMAT_ATC1) || (f == IMAGE_FORMAT_ATI2 && target == IMAGE_FORMAT_ATC5))
                {
                    transcodeBC4ToATC (data, size, f == IMAGE_FORMAT_ATI1 ? 8 : 16);
                }
                else if ((f == IMAGE_FORMAT_ATC1 && target == IMAGE_FORMAT_ATI1) || (f == IMAGE_FORMAT_ATC5 && target == IMAGE_FORMAT_ATI2))
                {
                    transcodeATCToBC4 (data, size, f == IMAGE_FORMAT_ATC1 ? 8 : 16);
                }
                else
                {
                    if (! decompress())
                        return 0;
                    continue;
                }
                format = (std::int8_t) target;
                return 1;
            }

            if (target >= IMAGE_FORMAT_DXT1 && target <= IMAGE_FORMAT_PVR4)
            {
                if (! convertToFormat (baseFormatOf (target)))
                    return 0;
                return compress (target);
            }

            if (target >= 0 && target <= IMAGE_FORMAT_RGBA32F && (format < 8) == (target < 8))
            {
                convertPixels (target);
                return 1;
            }

            Log::error ("Image::convertToFormat(): can't convert %s to %s\n", getFormatName(), getFormatName (target));
            return 0;
        }
    }

    namespace
    {
        std::uint32_t roundScale (unsigned v, float scale) noexcept
        {
            return (std::uint32_t) ((float) v * scale + 0.5f);
        }
    }

    namespace
    {
       #if defined (KVN_IMAGE_X86_KERNELS)
        /** Packs RGB8 pixels eight at a time; answers how many it packed. The rounding
            multiplies give the values of the 5- and 6-bit tables for every byte. */
        __attribute__ ((target ("ssse3")))
        std::size_t packR5G6B5Ssse3 (const unsigned char* p, std::uint16_t* out, std::size_t n) noexcept
        {
            // Pixels 0-4 of a step come from its first 16 bytes, pixels 5-7 from the 16 bytes at 8.
            const auto lanes = [] (int c)
            {
                return std::make_pair (_mm_setr_epi8 ((char) c, -1, (char) (3 + c), -1, (char) (6 + c), -1, (char) (9 + c), -1, (char) (12 + c), -1, -1, -1, -1, -1, -1, -1),
                                       _mm_setr_epi8 (-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, (char) (7 + c), -1, (char) (10 + c), -1, (char) (13 + c), -1));
            };
            const auto red = lanes (0), green = lanes (1), blue = lanes (2);
            const __m128i scale5 = _mm_set1_epi16 (3984), scale6 = _mm_set1_epi16 (8096);

            std::size_t i = 0;
            for (; i + 8 <= n; i += 8, p += 24)
            {
                const __m128i lo = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));
                const __m128i hi = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + 8));
                const __m128i r = _mm_or_si128 (_mm_shuffle_epi8 (lo, red.first), _mm_shuffle_epi8 (hi, red.second));
                const __m128i g = _mm_or_si128 (_mm_shuffle_epi8 (lo, green.first), _mm_shuffle_epi8 (hi, green.second));
                const __m128i b = _mm_or_si128 (_mm_shuffle_epi8 (lo, blue.first), _mm_shuffle_epi8 (hi, blue.second));
                const __m128i packed = _mm_or_si128 (_mm_or_si128 (_mm_slli_epi16 (_mm_mulhrs_epi16 (r, scale5), 11), _mm_slli_epi16 (_mm_mulhrs_epi16 (g, scale6), 5)),
                                                     _mm_mulhrs_epi16 (b, scale5));
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + i), packed);
            }
            return i;
        }

        /** As packR5G6B5Ssse3(), sixteen pixels a step: each 128-bit half works on eight. */
        __attribute__ ((target ("avx2")))
        std::size_t packR5G6B5Avx2 (const unsigned char* p, std::uint16_t* out, std::size_t n) noexcept
        {
            __m256i first[3], second[3];
            for (int c = 0; c < 3; ++c)
            {
                first[c] = _mm256_broadcastsi128_si256 (_mm_setr_epi8 ((char) c, -1, (char) (3 + c), -1, (char) (6 + c), -1, (char) (9 + c), -1,
                                                                       (char) (12 + c), -1, -1, -1, -1, -1, -1, -1));
                second[c] = _mm256_broadcastsi128_si256 (_mm_setr_epi8 (-1, -1, -1, -1, -1, -1, -1, -1,
                                                                        -1, -1, (char) (7 + c), -1, (char) (10 + c), -1, (char) (13 + c), -1));
            }
            const __m256i scale5 = _mm256_set1_epi16 (3984), scale6 = _mm256_set1_epi16 (8096);

            std::size_t i = 0;
            for (; i + 16 <= n; i += 16, p += 48)
            {
                // Pixels 0-7 in the low half, 8-15 in the high half.
                const __m256i lo = _mm256_inserti128_si256 (_mm256_castsi128_si256 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p))),
                                                            _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + 24)), 1);
                const __m256i hi = _mm256_inserti128_si256 (_mm256_castsi128_si256 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + 8))),
                                                            _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + 32)), 1);
                const __m256i r = _mm256_or_si256 (_mm256_shuffle_epi8 (lo, first[0]), _mm256_shuffle_epi8 (hi, second[0]));
                const __m256i g = _mm256_or_si256 (_mm256_shuffle_epi8 (lo, first[1]), _mm256_shuffle_epi8 (hi, second[1]));
                const __m256i b = _mm256_or_si256 (_mm256_shuffle_epi8 (lo, first[2]), _mm256_shuffle_epi8 (hi, second[2]));
                const __m256i packed = _mm256_or_si256 (_mm256_or_si256 (_mm256_slli_epi16 (_mm256_mulhrs_epi16 (r, scale5), 11),
                                                                         _mm256_slli_epi16 (_mm256_mulhrs_epi16 (g, scale6), 5)),
                                                        _mm256_mulhrs_epi16 (b, scale5));
                _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out + i), packed);
            }
            return i;
        }
       #endif
    }

    int Image::combine (int argument)
    {
        if (data == nullptr)
        {
            Log::error ("Image::combine(): image is not loaded\n");
            return 0;
        }

        int packed;
        switch (format)
        {
            case IMAGE_FORMAT_RGB8:   packed = IMAGE_FORMAT_R5G6B5; break;
            case IMAGE_FORMAT_RGBA8:  packed = argument == IMAGE_FORMAT_RGBA4 ? IMAGE_FORMAT_RGBA4 : IMAGE_FORMAT_RGB5A1; break;
            case IMAGE_FORMAT_RGBA16: packed = IMAGE_FORMAT_RGB10A2; break;
            default:
                Log::error ("Image::combine(): can't combine %s image\n", getFormatName());
                return 0;
        }

        const std::size_t n = getSize() / (std::size_t) getPixelSize();
        unsigned char* dest = new unsigned char[std::max<std::size_t> (n * (std::size_t) getFormatPixelSize (packed), 1)];

        if (packed == IMAGE_FORMAT_RGB10A2)
        {
            const float s1023 = 1023.0f / 65535.0f;
            for (std::size_t i = 0; i < n; ++i)
            {
                std::uint16_t c[4];
                std::memcpy (c, data + i * 8, 8);
                const std::uint32_t w = roundScale (c[2], s1023) << 20 | roundScale (c[1], s1023) << 10 | roundScale (c[0], s1023)
                                        | (std::uint32_t) ((c[3] >> 14) & 3) << 30;
                std::memcpy (dest + i * 4, &w, 4);
            }
        }
        else
        {
            // 8-bit channels: the scaled and rounded values come from tables of all 256 inputs.
            std::uint16_t to5[256], to6[256], to4[256];
            for (unsigned v = 0; v < 256; ++v)
            {
                to5[v] = (std::uint16_t) roundScale (v, 31.0f / 255.0f);
                to6[v] = (std::uint16_t) roundScale (v, 63.0f / 255.0f);
                to4[v] = (std::uint16_t) roundScale (v, 15.0f / 255.0f);
            }
            std::uint16_t* out = reinterpret_cast<std::uint16_t*> (dest);
            const unsigned char* p = data;
            if (packed == IMAGE_FORMAT_R5G6B5)
            {
                std::size_t i = 0;
               #if defined (KVN_IMAGE_X86_KERNELS)
                if (processorFeatures().avx2)
                    i = packR5G6B5Avx2 (p, out, n);
                if (processorFeatures().ssse3)
                    i += packR5G6B5Ssse3 (p + i * 3, out + i, n - i);
                p += i * 3;
               #endif
                for (; i < n; ++i, p += 3)
                    out[i] = (std::uint16_t) (to5[p[0]] << 11 | to6[p[1]] << 5 | to5[p[2]]);
            }
            else if (packed == IMAGE_FORMAT_RGBA4)
                for (std::size_t i = 0; i < n; ++i, p += 4)
                    out[i] = (std::uint16_t) (to4[p[3]] << 12 | to4[p[0]] << 8 | to4[p[1]] << 4 | to4[p[2]]);
            else
                for (std::size_t i = 0; i < n; ++i, p += 4)
                    out[i] = (std::uint16_t) (to5[p[0]] << 10 | to5[p[1]] << 5 | to5[p[2]] | (p[3] != 0 ? 0x8000u : 0u));
        }

        delete[] data;
        data = dest;
        format = (std::int8_t) packed;
        return 1;
    }

    int Image::decombine()
    {
        if (data == nullptr)
        {
            Log::error ("Image::decombine(): image is not loaded\n");
            return 0;
        }

        int unpacked;
        switch (format)
        {
            case IMAGE_FORMAT_R5G6B5:  unpacked = IMAGE_FORMAT_RGB8; break;
            case IMAGE_FORMAT_RGBA4:
            case IMAGE_FORMAT_RGB5A1:  unpacked = IMAGE_FORMAT_RGBA8; break;
            case IMAGE_FORMAT_RGB10A2: unpacked = IMAGE_FORMAT_RGBA16; break;
            default:
                Log::error ("Image::decombine(): can't decombine %s image\n", getFormatName());
                return 0;
        }

        const std::size_t n = getSize() / (std::size_t) getPixelSize();
        unsigned char* dest = new unsigned char[std::max<std::size_t> (n * (std::size_t) getFormatPixelSize (unpacked), 1)];

        for (std::size_t i = 0; i < n; ++i)
        {
            if (format == IMAGE_FORMAT_RGB10A2)
            {
                std::uint32_t w;
                std::memcpy (&w, data + i * 4, 4);
                const std::uint16_t c[4] = { (std::uint16_t) ((w & 0x3ff) * 65535u / 1023u),
                                             (std::uint16_t) (((w >> 10) & 0x3ff) * 65535u / 1023u),
                                             (std::uint16_t) (((w >> 20) & 0x3ff) * 65535u / 1023u),
                                             (std::uint16_t) ((w >> 30) * 21845u) };
                std::memcpy (dest + i * 8, c, 8);
                continue;
            }

            std::uint16_t w;
            std::memcpy (&w, data + i * 2, 2);
            if (format == IMAGE_FORMAT_R5G6B5)
            {
                unsigned char* p = dest + i * 3;
                p[0] = (unsigned char) ((w >> 11) * 255u / 31u);
                p[1] = (unsigned char) (((w >> 5) & 63u) * 255u / 63u);
                p[2] = (unsigned char) ((w & 31u) * 255u / 31u);
            }
            else if (format == IMAGE_FORMAT_RGBA4)
            {
                unsigned char* p = dest + i * 4;
                p[0] = (unsigned char) (((w >> 8) & 15u) * 17u);
                p[1] = (unsigned char) (((w >> 4) & 15u) * 17u);
                p[2] = (unsigned char) ((w & 15u) * 17u);
                p[3] = (unsigned char) ((w >> 12) * 17u);
            }
            else
            {
                unsigned char* p = dest + i * 4;
                p[0] = (unsigned char) (((w >> 10) & 31u) * 255u / 31u);
                p[1] = (unsigned char) (((w >> 5) & 31u) * 255u / 31u);
                p[2] = (unsigned char) ((w & 31u) * 255u / 31u);
                p[3] = (w & 0x8000) != 0 ? 255 : 0;
            }
        }

        delete[] data;
        data = dest;
        format = (std::int8_t) unpacked;
        return 1;
    }

    //==============================================================================
    namespace
    {
        struct CrossCell
        {
            int column, row;
        };

        const CrossCell horizontalCross[6] = { { 2, 1 }, { 0, 1 }, { 1, 0 }, { 1, 2 }, { 1, 1 }, { 3, 1 } };
        const CrossCell verticalCross[6] = { { 2, 1 }, { 0, 1 }, { 1, 0 }, { 1, 2 }, { 1, 1 }, { 1, 3 } };
    }

    int Image::convertToType (int target)
    {
        if (data == nullptr)
        {
            Log::error ("Image::convertToType(): image is not loaded\n");
            return 0;
        }
        if (type == target)
            return 1;

        const bool supported = (type == IMAGE_2D && (target == IMAGE_3D || target == IMAGE_CUBE))
                               || (type == IMAGE_3D && (target == IMAGE_2D || target == IMAGE_2D_ARRAY))
                               || (type == IMAGE_CUBE && (target == IMAGE_2D || target == IMAGE_2D_ARRAY))
                               || (type == IMAGE_2D_ARRAY && target == IMAGE_2D);
        if (! supported)
        {
            Log::error ("Image::convertToType(): can't convert %s to %s\n", getTypeName(), getTypeName (target));
            return 0;
        }

        bool horizontal = true;
        if (type == IMAGE_2D && target == IMAGE_3D && (width <= 0 || height % width != 0))
        {
            Log::error ("Image::convertToType(): can't convert %dx%d 2D image to 3D\n", width, height);
            return 0;
        }
        if (type == IMAGE_2D && target == IMAGE_CUBE)
        {
            // Only exact crosses: other sizes would shear the faces.
            if (width % 4 == 0 && height % 3 == 0 && width / 4 == height / 3 && width >= 4)
                horizontal = true;
            else if (width % 3 == 0 && height % 4 == 0 && width / 3 == height / 4 && width >= 3)
                horizontal = false;
            else
            {
                Log::error ("Image::convertToType(): can't convert %dx%d 2D image to Cube\n", width, height);
                return 0;
            }
        }

        if (isCombinedFormat() && ! decombine())
            return 0;
        if (isCompressedFormat() && ! decompress())
            return 0;

        const std::size_t ps = (std::size_t) getPixelSize();

        if (type == IMAGE_CUBE && target == IMAGE_2D_ARRAY)
        {
            type = IMAGE_2D_ARRAY;
            return 1;
        }

        if ((type == IMAGE_2D && target == IMAGE_3D) || type == IMAGE_3D || type == IMAGE_2D_ARRAY)
        {
            // Level 0 keeps its bytes; only the arrangement changes.
            Image result;
            if (type == IMAGE_2D)
                result.create3D (width, width, height / width, format, 1, 0);
            else if (type == IMAGE_3D && target == IMAGE_2D)
                result.create2D (width, height * depth, format, 1, 0);
            else if (type == IMAGE_3D)
                result.create2DArray (width, height, depth, format, 1, 0);
            else
                result.create2D (width, height * num_layers, format, 1, 0);

            if (type == IMAGE_2D_ARRAY)
            {
                const std::size_t level0 = getMipmapSize (0);
                for (int layer = 0; layer < num_layers; ++layer)
                    std::memcpy (result.data + (std::size_t) layer * level0, getPixels (layer, 0), level0);
            }
            else
            {
                std::memcpy (result.data, data, result.getSize());
            }
            std::swap (data, result.data);
            setHeader (result.type, result.format, result.width, result.height, result.depth, 1, result.num_layers);
            return 1;
        }

        if (type == IMAGE_2D)
        {
            const int fw = horizontal ? width / 4 : width / 3;
            const int fh = horizontal ? height / 3 : height / 4;
            const std::size_t crossPitch = (std::size_t) width * ps;
            Image result;
            result.createCube (fw, fh, format, 1, 1);
            for (int face = 0; face < 6; ++face)
            {
                const CrossCell cell = horizontal ? horizontalCross[face] : verticalCross[face];
                unsigned char* dst = result.getPixels (face, 0);
                for (int y = 0; y < fh; ++y)
                {
                    const unsigned char* row = data + (std::size_t) (cell.row * fh + y) * crossPitch + (std::size_t) (cell.column * fw) * ps;
                    if (! horizontal && face == 5)
                    {
                        for (int x = 0; x < fw; ++x)
                            std::memcpy (dst + ((std::size_t) (fh - 1 - y) * (std::size_t) fw + (std::size_t) (fw - 1 - x)) * ps, row + (std::size_t) x * ps, ps);
                    }
                    else
                    {
                        std::memcpy (dst + (std::size_t) y * (std::size_t) fw * ps, row, (std::size_t) fw * ps);
                    }
                }
            }
            std::swap (data, result.data);
            setHeader (IMAGE_CUBE, format, fw, fh, 1, 1, 6);
            return 1;
        }

        // Cube to a horizontal cross.
        const int fw = width, fh = height;
        Image result;
        result.create2D (fw * 4, fh * 3, format, 1, 1);
        const std::size_t crossPitch = (std::size_t) result.width * ps;
        for (int face = 0; face < 6; ++face)
        {
            const CrossCell cell = horizontalCross[face];
            const unsigned char* src = getPixels (face, 0);
            for (int y = 0; y < fh; ++y)
                std::memcpy (result.data + (std::size_t) (cell.row * fh + y) * crossPitch + (std::size_t) (cell.column * fw) * ps,
                             src + (std::size_t) y * (std::size_t) fw * ps, (std::size_t) fw * ps);
        }
        std::swap (data, result.data);
        setHeader (IMAGE_2D, format, fw * 4, fh * 3, 1, 1, 1);
        return 1;
    }

    //==============================================================================
    namespace
    {
        const int channelWeights[4] = { 30, 59, 11, 100 };

        struct BlockPlan
        {
            ImageCodecs::Kind first = ImageCodecs::NUM_KINDS, second = ImageCodecs::NUM_KINDS;
            int firstChannel = 0, secondChannel = 0;
            bool explicitAlphaFirst = false;
        };

        /** Which codecs make up the blocks of a compressed format (first and second 8 bytes). */
        BlockPlan blockPlanOf (int f) noexcept
        {
            BlockPlan p;
            switch (f)
            {
                case IMAGE_FORMAT_ATI1: p.first = ImageCodecs::BC4; break;
                case IMAGE_FORMAT_EAC1: p.first = ImageCodecs::EAC; break;
                case IMAGE_FORMAT_ATI2: p.first = ImageCodecs::BC4; p.second = ImageCodecs::BC4; p.secondChannel = 1; break;
                case IMAGE_FORMAT_EAC2: p.first = ImageCodecs::EAC; p.second = ImageCodecs::EAC; p.secondChannel = 1; break;
                case IMAGE_FORMAT_DXT1: p.first = ImageCodecs::S3TC_COLOR; break;
                case IMAGE_FORMAT_ETC1: p.first = ImageCodecs::ETC1; break;
                case IMAGE_FORMAT_ETC2: p.first = ImageCodecs::ETC2; break;
                case IMAGE_FORMAT_ATC1: p.first = ImageCodecs::ATC_COLOR; break;
                case IMAGE_FORMAT_DXT3: p.first = ImageCodecs::EXPLICIT_ALPHA; p.firstChannel = 3; p.second = ImageCodecs::S3TC_COLOR; p.explicitAlphaFirst = true; break;
                case IMAGE_FORMAT_DXT5: p.first = ImageCodecs::BC4; p.firstChannel = 3; p.second = ImageCodecs::S3TC_COLOR; break;
                case IMAGE_FORMAT_ETC5: p.first = ImageCodecs::EAC; p.firstChannel = 3; p.second = ImageCodecs::ETC2; break;
                case IMAGE_FORMAT_ATC3: p.first = ImageCodecs::EXPLICIT_ALPHA; p.firstChannel = 3; p.second = ImageCodecs::ATC_COLOR; p.explicitAlphaFirst = true; break;
                case IMAGE_FORMAT_ATC5: p.first = ImageCodecs::BC4; p.firstChannel = 3; p.second = ImageCodecs::ATC_COLOR; break;
                default: break;
            }
            return p;
        }

        /** Explicit 4-bit alpha: the field of texel (x, y) is field 4y + x from the lowest bits up. */
        void decodeExplicitAlpha (unsigned char* dst, const unsigned char* block, int pixelStep, int rowStep, int w, int h)
        {
            std::uint64_t bits = 0;
            for (int i = 7; i >= 0; --i)
                bits = bits << 8 | block[i];
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    dst[y * rowStep + x * pixelStep] = (unsigned char) (((bits >> (4 * (4 * y + x))) & 15u) * 17u);
        }

        bool codecsPresent (int f, bool encode) noexcept
        {
            if (f == IMAGE_FORMAT_PVR4)
                return encode ? ImageCodecs::getPvrtcEncoder() != nullptr : ImageCodecs::getPvrtcDecoder() != nullptr;
            const BlockPlan p = blockPlanOf (f);
            if (p.first == ImageCodecs::NUM_KINDS)
                return false;
            auto present = [encode] (ImageCodecs::Kind kind, bool explicitAlpha)
            {
                if (kind == ImageCodecs::NUM_KINDS)
                    return true;
                if (! encode && explicitAlpha)
                    return true;
                return encode ? ImageCodecs::getEncoder (kind) != nullptr : ImageCodecs::getDecoder (kind) != nullptr;
            };
            return present (p.first, p.explicitAlphaFirst) && present (p.second, false);
        }
    }

    int Image::walkBlocks (int rawFormat, const unsigned char* src, unsigned char* dst, bool encode)
    {
        // The compressed format is `format`; the raw one is rawFormat. `src` and `dst` are the
        // source and destination buffers of this direction.
        const int blockFormat = format;
        const int ps = getFormatPixelSize (rawFormat);
        const int blockSize = getFormatPixelSize (blockFormat);
        const BlockPlan plan = blockPlanOf (blockFormat);

        std::size_t rawLayer = 0, blockLayer = 0;
        for (int l = 0; l < num_mipmaps; ++l)
        {
            rawLayer += getLevelSize (rawFormat, width, height, depth, l);
            blockLayer += getLevelSize (blockFormat, width, height, depth, l);
        }

        for (int layer = 0; layer < num_layers; ++layer)
        {
            std::size_t rawOffset = (std::size_t) layer * rawLayer;
            std::size_t blockOffset = (std::size_t) layer * blockLayer;
            for (int l = 0; l < num_mipmaps; ++l)
            {
                const int w = getWidth (l), h = getHeight (l), d = getDepth (l);
                const std::size_t rawSlice = (std::size_t) w * (std::size_t) h * (std::size_t) ps;
                unsigned char* raw = const_cast<unsigned char*> (encode ? src : dst) + rawOffset;
                unsigned char* blocks = const_cast<unsigned char*> (encode ? dst : src) + blockOffset;

                for (int z = 0; z < d; ++z, raw += rawSlice)
                {
                    if (blockFormat == IMAGE_FORMAT_PVR4)
                    {
                        const int pw = std::max ((w + 3) / 4 * 4, 8), ph = std::max ((h + 3) / 4 * 4, 8);
                        if (encode)
                            ImageCodecs::getPvrtcEncoder() (blocks, raw, pw, ph, w, h, channelWeights);
                        else
                            ImageCodecs::getPvrtcDecoder() (raw, blocks, pw, ph, w, h);
                        blocks += (std::size_t) pw * (std::size_t) ph / 2;
                        continue;
                    }

                    const int rowStep = w * ps;
                    for (int y = 0; y < h; y += 4)
                    {
                        for (int x = 0; x < w; x += 4, blocks += blockSize)
                        {
                            const int vw = std::min (w - x, 4), vh = std::min (h - y, 4);
                            unsigned char* pixels = raw + (std::size_t) y * (std::size_t) rowStep + (std::size_t) x * (std::size_t) ps;
                            if (encode)
                            {
                                ImageCodecs::getEncoder (plan.first) (blocks, pixels + plan.firstChannel, ps, rowStep, vw, vh, channelWeights);
                                if (plan.second != ImageCodecs::NUM_KINDS)
                                    ImageCodecs::getEncoder (plan.second) (blocks + 8, pixels + plan.secondChannel, ps, rowStep, vw, vh, channelWeights);
                            }
                            else if (plan.second == ImageCodecs::NUM_KINDS || plan.secondChannel != 0)
                            {
                                ImageCodecs::getDecoder (plan.first) (pixels + plan.firstChannel, blocks, ps, rowStep, vw, vh);
                                if (plan.second != ImageCodecs::NUM_KINDS)
                                    ImageCodecs::getDecoder (plan.second) (pixels + plan.secondChannel, blocks + 8, ps, rowStep, vw, vh);
                            }
                            else
                            {
                                // Colour first, then the alpha half over channel 3.
                                ImageCodecs::getDecoder (plan.second) (pixels, blocks + 8, ps, rowStep, vw, vh);
                                if (plan.explicitAlphaFirst)
                                    decodeExplicitAlpha (pixels + 3, blocks, ps, rowStep, vw, vh);
                                else
                                    ImageCodecs::getDecoder (plan.first) (pixels + 3, blocks, ps, rowStep, vw, vh);
                            }
                        }
                    }
                }
                rawOffset += getLevelSize (rawFormat, width, height, depth, l);
                blockOffset += getLevelSize (blockFormat, width, height, depth, l);
            }
        }
        return 1;
    }

    int Image::compress (int requested)
    {
        if (data == nullptr)
        {
            Log::error ("Image::compress(): image is not loaded\n");
            return 0;
        }
        if (width % 4 != 0 || height % 4 != 0)
        {
            Log::error ("Image::compress(): can't compress %dx%d image\n", width, height);
            return 0;
        }

        int target;
        switch (format)
        {
            case IMAGE_FORMAT_R8:
                target = requested == IMAGE_FORMAT_EAC1 ? IMAGE_FORMAT_EAC1 : IMAGE_FORMAT_ATI1;
                break;
            case IMAGE_FORMAT_RG8:
                target = requested == IMAGE_FORMAT_EAC2 ? IMAGE_FORMAT_EAC2 : IMAGE_FORMAT_ATI2;
                break;
            case IMAGE_FORMAT_RGB8:
                target = (requested == IMAGE_FORMAT_ATC1 || requested == IMAGE_FORMAT_ETC1 || requested == IMAGE_FORMAT_ETC2) ? requested : IMAGE_FORMAT_DXT1;
                break;
            case IMAGE_FORMAT_RGBA8:
                if (requested == IMAGE_FORMAT_DXT3 || requested == IMAGE_FORMAT_ETC5 || requested == IMAGE_FORMAT_ATC3 || requested == IMAGE_FORMAT_ATC5)
                {
                    target = requested;
                }
                else if (requested == IMAGE_FORMAT_PVR4)
                {
                    if (width != height || ! isPowerOfTwo (width))
                    {
                        Log::error ("Image::compress(): can't compress %dx%d %s image\n", width, height, "PVR4");
                        return 0;
                    }
                    target = IMAGE_FORMAT_PVR4;
                }
                else
                {
                    target = IMAGE_FORMAT_DXT5;
                }
                break;
            default:
                Log::error ("Image::compress(): can't compress %s image\n", getFormatName());
                return 0;
        }

        if (! codecsPresent (target, true))
        {
            Log::error ("Image::compress(): can't compress %s image\n", getFormatName (target));
            return 0;
        }

        const int source = format;
        unsigned char* old = data;
        format = (std::int8_t) target;
        const std::size_t size = getSize();
        data = new unsigned char[std::max<std::size_t> (size, 1)];
        std::memset (data, 0, size);
        walkBlocks (source, old, data, true);
        delete[] old;
        return 1;
    }

    int Image::decompress()
    {
        if (data == nullptr)
        {
            Log::error ("Image::decompress(): image is not loaded\n");
            return 0;
        }
        if (width % 4 != 0 || height % 4 != 0)
        {
            Log::error ("Image::decompress(): can't decompress %dx%d image\n", width, height);
            return 0;
        }
        if (! isCompressedFormat())
        {
            Log::error ("Image::decompress(): can't decompress %s image\n", getFormatName());
            return 0;
        }
        if (format == IMAGE_FORMAT_PVR4 && (width != height || ! isPowerOfTwo (width)))
        {
            Log::error ("Image::decompress(): can't decompress %dx%d %s image\n", width, height, "PVR4");
            return 0;
        }
        if (! codecsPresent (format, false))
        {
            Log::error ("Image::decompress(): can't decompress %s image\n", getFormatName());
            return 0;
        }

        const int source = format;
        const int target = baseFormatOf (source) == IMAGE_FORMAT_RGB8 && source == IMAGE_FORMAT_DXT1 ? IMAGE_FORMAT_RGBA8 : baseFormatOf (source);
        Image raw;
        raw.setHeader (type, target, width, height, depth, num_mipmaps, num_layers);
        const std::size_t rawSize = raw.getSize();
        unsigned char* dest = new unsigned char[std::max<std::size_t> (rawSize, 1)];
        std::memset (dest, 0, rawSize);
        walkBlocks (target, data, dest, false);
        delete[] data;
        data = dest;
        format = (std::int8_t) target;

        if (source == IMAGE_FORMAT_DXT1)
        {
            bool opaque = true;
            for (std::size_t i = 3; i < rawSize && opaque; i += 4)
                opaque = data[i] == 255;
            if (opaque)
                convertToFormat (IMAGE_FORMAT_RGB8);
        }
        return 1;
    }

    //==============================================================================
    namespace
    {
        std::uint64_t readBits48 (const unsigned char* p) noexcept
        {
            std::uint64_t v = 0;
            for (int i = 5; i >= 0; --i)
                v = v << 8 | p[i];
            return v;
        }

        void writeBits48 (unsigned char* p, std::uint64_t v) noexcept
        {
            for (int i = 0; i < 6; ++i, v >>= 8)
                p[i] = (unsigned char) v;
        }

        std::uint32_t readWord32 (const unsigned char* p) noexcept
        {
            return (std::uint32_t) p[0] | (std::uint32_t) p[1] << 8 | (std::uint32_t) p[2] << 16 | (std::uint32_t) p[3] << 24;
        }

        void writeWord16 (unsigned char* p, unsigned v) noexcept
        {
            p[0] = (unsigned char) v;
            p[1] = (unsigned char) (v >> 8);
        }

        void writeWord32 (unsigned char* p, std::uint32_t v) noexcept
        {
            for (int i = 0; i < 4; ++i, v >>= 8)
                p[i] = (unsigned char) v;
        }

        unsigned scaleRound (unsigned a, float scale) noexcept
        {
            return (unsigned) ((float) a * scale + 0.5f);
        }

        /** Writes a colour block: two 16-bit end points, then 16 two-bit indices, each the map's
            entry for the matching three-bit index of a channel block. */
        void writeColourBlock (unsigned char* b, unsigned c0, unsigned c1, std::uint64_t indices, const unsigned* map) noexcept
        {
            std::uint32_t out = 0;
            for (int k = 0; k < 16; ++k)
                out |= map[(indices >> (3 * k)) & 7] << (2 * k);
            writeWord16 (b, c0);
            writeWord16 (b + 2, c1);
            writeWord32 (b + 4, out);
        }

        /** Writes a channel block: two 8-bit end points, then 16 three-bit indices, each the map's
            entry for the matching two-bit index of a colour block. */
        void writeChannelBlock (unsigned char* b, unsigned a0, unsigned a1, std::uint32_t indices, const unsigned* map) noexcept
        {
            std::uint64_t out = 0;
            for (int k = 0; k < 16; ++k)
                out |= (std::uint64_t) map[(indices >> (2 * k)) & 3] << (3 * k);
            b[0] = (unsigned char) a0;
            b[1] = (unsigned char) a1;
            writeBits48 (b + 2, out);
        }

        template <typename Transcode>
        void forEachBlock (unsigned char* blocks, std::size_t size, int stride, Transcode transcode)
        {
            // In 16-byte blocks the channel block is the second half.
            const std::size_t offset = stride == 16 ? 8 : 0;
            for (std::size_t i = 0; i + (std::size_t) stride <= size; i += (std::size_t) stride)
                transcode (blocks + i + offset);
        }
    }

    void Image::transcodeBC4ToS3TC (unsigned char* blocks, std::size_t size, int stride)
    {
        forEachBlock (blocks, size, stride, [] (unsigned char* b)
        {
            const unsigned a0 = b[0], a1 = b[1];
            const std::uint64_t indices = readBits48 (b + 2);
            static const unsigned mapDown[8] = { 0, 1, 2, 2, 2, 3, 3, 3 };
            static const unsigned mapUp[8] = { 1, 0, 3, 3, 2, 2, 1, 0 };
            const float s = 63.0f / 255.0f;
            unsigned c0, c1;
            const unsigned* map;
            if (a0 > a1)
            {
                c0 = scaleRound (a0, s) << 5;
                c1 = scaleRound (a1, s) << 5;
                map = mapDown;
            }
            else
            {
                c0 = scaleRound (a1, s) << 5;
                c1 = scaleRound (a0, s) << 5;
                map = mapUp;
            }
            if (c0 == c1)
                c0 += 1;
            writeColourBlock (b, c0, c1, indices, map);
        });
    }

    void Image::transcodeS3TCToBC4 (unsigned char* blocks, std::size_t size, int stride)
    {
        forEachBlock (blocks, size, stride, [] (unsigned char* b)
        {
            const unsigned c0 = (unsigned) b[0] | (unsigned) b[1] << 8;
            const unsigned c1 = (unsigned) b[2] | (unsigned) b[3] << 8;
            const std::uint32_t indices = readWord32 (b + 4);
            const unsigned g0 = ((c0 >> 5) & 63u) * 255u / 63u, g1 = ((c1 >> 5) & 63u) * 255u / 63u;
            static const unsigned mapFour[4] = { 0, 1, 3, 6 };
            static const unsigned mapThree[4] = { 1, 0, 4, 4 };
            const bool four = c0 > c1;
            const unsigned* map = four ? mapFour : mapThree;
            writeChannelBlock (b, four ? g0 : g1, four ? g1 : g0, indices, map);
        });
    }

    void Image::transcodeBC4ToATC (unsigned char* blocks, std::size_t size, int stride)
    {
        forEachBlock (blocks, size, stride, [] (unsigned char* b)
        {
            const unsigned a0 = b[0], a1 = b[1];
            const std::uint64_t indices = readBits48 (b + 2);
            static const unsigned mapDown[8] = { 0, 3, 1, 1, 1, 2, 2, 2 };
            static const unsigned mapUp[8] = { 3, 0, 2, 2, 1, 1, 3, 0 };
            const float s31 = 31.0f / 255.0f, s63 = 63.0f / 255.0f;
            const bool down = a0 > a1;
            const unsigned c0 = scaleRound (down ? a0 : a1, s31) << 5;
            const unsigned c1 = scaleRound (down ? a1 : a0, s63) << 5;
            const unsigned* map = down ? mapDown : mapUp;
            writeColourBlock (b, c0, c1, indices, map);
        });
    }

    void Image::transcodeATCToBC4 (unsigned char* blocks, std::size_t size, int stride)
    {
        forEachBlock (blocks, size, stride, [] (unsigned char* b)
        {
            const unsigned c0 = (unsigned) b[0] | (unsigned) b[1] << 8;
            const unsigned c1 = (unsigned) b[2] | (unsigned) b[3] << 8;
            const std::uint32_t indices = readWord32 (b + 4);
            static const unsigned mapFlag[4] = { 0, 0, 0, 1 };
            static const unsigned mapPlain[4] = { 0, 3, 5, 1 };
            const unsigned* map = (c0 & 0x8000) != 0 ? mapFlag : mapPlain;
            writeChannelBlock (b, ((c0 >> 5) & 31u) * 255u / 31u, ((c1 >> 5) & 63u) * 255u / 63u, indices, map);
        });
    }
}
