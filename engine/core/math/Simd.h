#pragma once

#include "engine/core/math/SimdGeneric.h"

/*  The current SIMD processor and the forwarders through which engine code calls it.

    kvn::simd points at the static generic processor until the engine starts, so the math works
    before anything is set up; engine start-up installs the SSE2 processor and shutdown restores
    the generic one. The pointer is written only then and read without a lock.
*/
namespace kvn
{
    /** The generic processor, constant-initialised: it exists before any code runs. */
    extern SimdGeneric simd_generic;

    /** The current processor. */
    extern SimdGeneric* simd;

    /** Deletes a heap processor, installs a new SimdSSE2 and logs "Set SSE2 simd processor". */
    void setSimdSSE2();

    /** Deletes a heap processor and points kvn::simd back at the static generic processor. */
    void setSimdGeneric();

    //==============================================================================
    // Forwarders; some fix the strides of packed arrays.

    inline void mad (float* ret, const float* a, float s, const float* b, int num)
    {
        simd->mad (ret, a, s, b, num);
    }

    inline void minMaxVec3 (vec3& min, vec3& max, const void* src, int srcStride, int num)
    {
        simd->minMaxVec3 (min, max, src, srcStride, num);
    }

    /** Bounds of a packed dvec3 array. */
    inline void minMaxDVec3 (dvec3& min, dvec3& max, const dvec3* src, int num)
    {
        simd->minMaxDVec3 (min, max, src, (int) sizeof (dvec3), num);
    }

    /** Bounds of a packed vec3 array transformed by m. */
    inline void minMaxMulVec3 (vec3& min, vec3& max, const mat4& m, const vec3* src, int num)
    {
        simd->minMaxMulVec3 (min, max, m, src, (int) sizeof (vec3), num);
    }

    inline void normalizeVec3 (void* ret, int retStride, int num)
    {
        simd->normalizeVec3 (ret, retStride, num);
    }

    /** A packed vec3 array times a mat3. */
    inline void mul3Vec3 (vec3* ret, const mat3& m, const vec3* src, int num)
    {
        simd->mul3Vec3 (ret, (int) sizeof (vec3), m, src, (int) sizeof (vec3), num);
    }

    /** Points of any stride transformed into a packed vec3 array. */
    inline void mul4Vec3 (vec3* ret, const mat4& m, const void* src, int srcStride, int num)
    {
        simd->mul4Vec3 (ret, (int) sizeof (vec3), m, src, srcStride, num);
    }

    /** The eight corners of a box projected through m. */
    inline void projVec3 (vec3* ret, const mat4& m, const vec3* src)
    {
        simd->projVec3 (ret, (int) sizeof (vec3), m, src, (int) sizeof (vec3), 8);
    }

    inline void mulRowsMat4 (float* ret, const mat4& m, const mat4** mats, int num)
    {
        simd->mulRowsMat4 (ret, m, mats, num);
    }

    inline void blendMul3Vec3 (vec3& ret, const mat3** mats, const float* weights, int num, const vec3& v)
    {
        simd->blendMul3Vec3 (ret, mats, weights, num, v);
    }

    inline void blendMul4Vec3 (vec3& ret, const mat4** mats, const float* weights, int num, const vec3& v)
    {
        simd->blendMul4Vec3 (ret, mats, weights, num, v);
    }

    inline void eliminateRows (float* rows, const float* row, const float* column, int stride, int num)
    {
        simd->eliminateRows (rows, row, column, stride, num);
    }
}
