#pragma once

#include "engine/core/math/SimdSSE.h"

namespace kvn
{
    /** The SIMD processor the engine runs on: the four-wide single-precision operations of SimdSSE
        and two-wide double-precision bounds and transforms. mul4DVec4 and mulRowsDMat4 keep the
        generic bodies.
    */
    class SimdSSE2 : public SimdSSE
    {
    public:
        const char* getName() const override;

        void minMaxDVec3 (dvec3& min, dvec3& max, const void* src, int srcStride, int num) const override;
        void minMaxDVec4 (dvec4& min, dvec4& max, const void* src, int srcStride, int num) const override;
        void mul3DVec3 (void* ret, int retStride, const dmat4& m, const void* src, int srcStride, int num) const override;
        void mul4DVec3 (void* ret, int retStride, const dmat4& m, const void* src, int srcStride, int num) const override;
    };
}
