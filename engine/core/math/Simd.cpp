#include "engine/core/math/Simd.h"
#include "engine/core/Log.h"
#include "engine/core/math/SimdSSE2.h"

namespace kvn
{
    constinit SimdGeneric simd_generic;
    constinit SimdGeneric* simd = &simd_generic;

    namespace
    {
        void deleteHeapProcessor()
        {
            if (simd != nullptr && simd != &simd_generic)
                delete simd;

            simd = &simd_generic;
        }
    }

    void setSimdSSE2()
    {
        deleteHeapProcessor();
        simd = new SimdSSE2();
        Log::message ("Set %s simd processor\n", simd->getName());
    }

    void setSimdGeneric()
    {
        deleteHeapProcessor();
    }
}
