#pragma once

#include <xmmintrin.h>

/*  Small helpers around the SSE estimate instructions, shared by the math routines that the
    design computes from the hardware estimates rather than from exact divisions and roots.
    Their last bits differ between processor models; callers compare with a tolerance.
*/
namespace kvn::sse
{
    /** The reciprocal square roots of three squared lengths by the four-lane estimate and one
        Newton-Raphson step, 0.5 e (3 - x e^2); no floor for zero lengths. */
    inline void rsqrtRefined3 (float a, float b, float c, float& ra, float& rb, float& rc) noexcept
    {
        const __m128 x = _mm_setr_ps (a, b, c, 1.0f);
        const __m128 e = _mm_rsqrt_ps (x);
        const __m128 r = _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (0.5f), e),
                                     _mm_sub_ps (_mm_set1_ps (3.0f), _mm_mul_ps (x, _mm_mul_ps (e, e))));
        alignas (16) float out[4];
        _mm_store_ps (out, r);
        ra = out[0];
        rb = out[1];
        rc = out[2];
    }

    /** The raw reciprocal-square-root estimate (about 12 bits). */
    inline float rsqrtEstimate (float x) noexcept
    {
        return _mm_cvtss_f32 (_mm_rsqrt_ss (_mm_set_ss (x)));
    }

    /** The raw reciprocal estimate (about 12 bits). */
    inline float rcpEstimate (float x) noexcept
    {
        return _mm_cvtss_f32 (_mm_rcp_ss (_mm_set_ss (x)));
    }
}
