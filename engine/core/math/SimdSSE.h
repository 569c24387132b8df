#pragma once

#include "engine/core/math/SimdGeneric.h"

namespace kvn
{
    /** The single-precision operations of the SIMD processor in four-wide SSE code.

        Never created on its own: SimdSSE2 adds the double-precision operations. Outputs that the
        design writes with streaming stores fall back to ordinary stores when they are not 16-byte
        aligned, and every streaming loop ends with a store fence.
    */
    class SimdSSE : public SimdGeneric
    {
    public:
        void dot (float& ret, const float* a, const float* b, int num) const override;
        void mul (float* ret, const float* a, const float* b, int num) const override;
        void scale (float* ret, const float* a, float s, int num) const override;
        void mad (float* ret, const float* a, float s, const float* b, int num) const override;
        void add (float* ret, const float* a, const float* b, int num) const override;
        void sub (float* ret, const float* a, const float* b, int num) const override;

        void minMaxVec3 (vec3& min, vec3& max, const void* src, int srcStride, int num) const override;
        void minMaxVec4 (vec4& min, vec4& max, const void* src, int srcStride, int num) const override;
        void minMaxMulVec3 (vec3& min, vec3& max, const mat4& m, const void* src, int srcStride, int num) const override;
        void minMaxMulVec4 (vec4& min, vec4& max, const mat4& m, const void* src, int srcStride, int num) const override;

        void dotVec3 (float* ret, int retStride, const vec3& v, const void* src, int srcStride, int num) const override;
        void dotVec4 (float* ret, int retStride, const vec4& v, const void* src, int srcStride, int num) const override;

        /** One Newton-Raphson step on the reciprocal-square-root estimate, with no guard for short
            vectors (a zero vector gives NaN); all four floats of an element are scaled. */
        void normalizeVec3 (void* ret, int retStride, int num) const override;
        void normalizeVec4 (void* ret, int retStride, int num) const override;

        void mul3Vec3 (void* ret, int retStride, const mat3& m, const void* src, int srcStride, int num) const override;
        void mul4Vec3 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const override;
        void mulVec4 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const override;
        void projVec3 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const override;
        void projVec4 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const override;

        void mulRowsMat4 (float* ret, const mat4& m, const mat4** mats, int num) const override;
        void blendMul3Vec3 (vec3& ret, const mat3** mats, const float* weights, int num, const vec3& v) const override;
        void blendMul4Vec3 (vec3& ret, const mat4** mats, const float* weights, int num, const vec3& v) const override;
        void eliminateRows (float* rows, const float* row, const float* column, int stride, int num) const override;
    };
}
