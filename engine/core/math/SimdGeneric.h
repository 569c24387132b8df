#pragma once

#include "engine/core/math/MathTypes.h"

namespace kvn
{
    /** The SIMD processor: batched vector and matrix work over arrays (bounds of vertex arrays,
        transforming and projecting points, normalising normals, skinning, instance upload, the
        elimination step of the linear solver), in plain scalar arithmetic.

        Engine code reaches the current processor through kvn::simd (Simd.h); SimdSSE2 overrides
        the operations with four-wide code. A processor has no state, so one object serves every
        thread at once.

        Arrays of vectors are a base pointer, a count and a stride in bytes; element k lies at
        base + k * stride. The 3-component forms read x, y, z of four-float (or four-double)
        elements; the fourth float is not part of the value. The SSE2 processor needs the outputs
        of the matrix-times-vector operations 16-byte aligned with a stride that is a multiple of
        16, and ret and b of mul, add and sub, ret and a of scale, 16-byte aligned.
    */
    class SimdGeneric
    {
    public:
        virtual ~SimdGeneric() = default;

        /** The processor's name: "Generic" or "SSE2". */
        virtual const char* getName() const;

        //==============================================================================
        // Plain float arrays; ret may be one of the inputs.

        /** ret = the sum of a[i] b[i], in four lane sums first. */
        virtual void dot (float& ret, const float* a, const float* b, int num) const;

        /** ret[i] = a[i] b[i]. */
        virtual void mul (float* ret, const float* a, const float* b, int num) const;

        /** ret[i] = a[i] s. */
        virtual void scale (float* ret, const float* a, float s, int num) const;

        /** ret[i] = a[i] s + b[i]. */
        virtual void mad (float* ret, const float* a, float s, const float* b, int num) const;

        /** ret[i] = a[i] + b[i]. */
        virtual void add (float* ret, const float* a, const float* b, int num) const;

        /** ret[i] = a[i] - b[i]. */
        virtual void sub (float* ret, const float* a, const float* b, int num) const;

        //==============================================================================
        // Bounds: min starts at 1e9 and max at -1e9 in every component the form covers.

        virtual void minMaxDVec3 (dvec3& min, dvec3& max, const void* src, int srcStride, int num) const;
        virtual void minMaxVec3 (vec3& min, vec3& max, const void* src, int srcStride, int num) const;
        virtual void minMaxDVec4 (dvec4& min, dvec4& max, const void* src, int srcStride, int num) const;
        virtual void minMaxVec4 (vec4& min, vec4& max, const void* src, int srcStride, int num) const;

        /** The bounds of the points transformed by m (as m (x, y, z, 1)), x, y and z. */
        virtual void minMaxMulVec3 (vec3& min, vec3& max, const mat4& m, const void* src, int srcStride, int num) const;

        /** The bounds of m s over all four components. */
        virtual void minMaxMulVec4 (vec4& min, vec4& max, const mat4& m, const void* src, int srcStride, int num) const;

        //==============================================================================
        /** One float per element: dot (s.xyz, v.xyz). */
        virtual void dotVec3 (float* ret, int retStride, const vec3& v, const void* src, int srcStride, int num) const;

        /** One float per element over four components (a plane distance for points with w = 1). */
        virtual void dotVec4 (float* ret, int retStride, const vec4& v, const void* src, int srcStride, int num) const;

        /** Normalises in place: the factor is 1e9 below a squared length of 1e-18. */
        virtual void normalizeVec3 (void* ret, int retStride, int num) const;
        virtual void normalizeVec4 (void* ret, int retStride, int num) const;

        //==============================================================================
        // Matrix times vector arrays.

        /** ret.xyz = R s.xyz with the 3 x 3 part of m (directions). */
        virtual void mul3DVec3 (void* ret, int retStride, const dmat4& m, const void* src, int srcStride, int num) const;

        /** ret.xyz = m s.xyz; ret.w = s.w times the sum of m's spare floats. */
        virtual void mul3Vec3 (void* ret, int retStride, const mat3& m, const void* src, int srcStride, int num) const;

        /** ret.xyz = R s.xyz + t (points). */
        virtual void mul4DVec3 (void* ret, int retStride, const dmat4& m, const void* src, int srcStride, int num) const;

        /** ret = m (x, y, z, 1); ret.w = s.w (m30 + m31 + m32) + m33. */
        virtual void mul4Vec3 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const;

        /** ret.xyz = R s.xyz + t s.w, ret.w = s.w. */
        virtual void mul4DVec4 (void* ret, int retStride, const dmat4& m, const void* src, int srcStride, int num) const;

        /** ret = m s. */
        virtual void mulVec4 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const;

        /** q = m (x, y, z, 1); ret = q / q.w. */
        virtual void projVec3 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const;

        /** q = m s; ret = q / q.w. */
        virtual void projVec4 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const;

        //==============================================================================
        /** m * mats[i] as affine transforms, written as rows 0 to 2 (twelve floats per matrix),
            computed in double and stored as floats. */
        virtual void mulRowsDMat4 (float* ret, const dmat4& m, const dmat4** mats, int num) const;

        /** The same in single precision. */
        virtual void mulRowsMat4 (float* ret, const mat4& m, const mat4** mats, int num) const;

        /** The weighted sum of the matrices' 3 x 3 parts times v (num at least 1). */
        virtual void blendMul3Vec3 (vec3& ret, const mat3** mats, const float* weights, int num, const vec3& v) const;

        /** The weighted sum of the matrices' top three rows times (v, 1) (num at least 1). */
        virtual void blendMul4Vec3 (vec3& ret, const mat4** mats, const float* weights, int num, const vec3& v) const;

        /** The inner update of Gaussian elimination: for the first min (num, 4) rows r of a
            row-major block and every j below num, rows[r stride + j] -= row[j] column[r stride]. */
        virtual void eliminateRows (float* rows, const float* row, const float* column, int stride, int num) const;
    };
}
