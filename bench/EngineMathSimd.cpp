// Matrix-times-vector transforms of large point arrays through the SSE2 processor against the
// generic one, and a plain memory copy of the same bytes as the bandwidth limit, in the same run.

#include "engine/core/math/MatrixOps.h"
#include "engine/core/math/SimdSSE2.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
    struct Arrays
    {
        explicit Arrays (int n) : source ((size_t) n), result ((size_t) n)
        {
            std::mt19937 random (1);
            std::uniform_real_distribution<float> u (-10.0f, 10.0f);
            for (auto& p : source)
                p = kvn::vec4 (u (random), u (random), u (random), 1.0f);

            matrix = kvn::mat4 (kvn::quat (kvn::vec3 (1.0f, 2.0f, 3.0f), 30.0f), kvn::vec3 (4.0f, 5.0f, 6.0f));
            matrix.m30 = 0.01f;     // a projective bottom row, as projections have
        }

        std::vector<kvn::vec4> source, result;
        kvn::mat4 matrix;
    };

    const kvn::SimdGeneric genericProcessor;
    const kvn::SimdSSE2 sse2Processor;

    template <typename Operation>
    void transform (benchmark::State& state, const kvn::SimdGeneric& processor, Operation operation)
    {
        Arrays a ((int) state.range (0));
        for (auto _ : state)
        {
            (processor.*operation) (a.result.data(), 16, a.matrix, a.source.data(), 16, (int) a.source.size());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * state.range (0) * 16);
    }

    void Mul4Vec3_generic (benchmark::State& state)    { transform (state, genericProcessor, &kvn::SimdGeneric::mul4Vec3); }
    void Mul4Vec3_sse2 (benchmark::State& state)       { transform (state, sse2Processor, &kvn::SimdGeneric::mul4Vec3); }
    void MulVec4_generic (benchmark::State& state)     { transform (state, genericProcessor, &kvn::SimdGeneric::mulVec4); }
    void MulVec4_sse2 (benchmark::State& state)        { transform (state, sse2Processor, &kvn::SimdGeneric::mulVec4); }
    void ProjVec4_generic (benchmark::State& state)    { transform (state, genericProcessor, &kvn::SimdGeneric::projVec4); }
    void ProjVec4_sse2 (benchmark::State& state)       { transform (state, sse2Processor, &kvn::SimdGeneric::projVec4); }

    /** The bandwidth limit: the same bytes read and written by a plain copy. */
    void Copy_memcpy (benchmark::State& state)
    {
        Arrays a ((int) state.range (0));
        for (auto _ : state)
        {
            std::memcpy (a.result.data(), a.source.data(), a.source.size() * sizeof (kvn::vec4));
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * state.range (0) * 16);
    }

    void sizes (benchmark::internal::Benchmark* b)
    {
        b->Arg (1 << 12)->Arg (1 << 16)->Arg (1 << 20)->Arg (1 << 23);
    }
}

BENCHMARK (Mul4Vec3_generic)->Apply (sizes);
BENCHMARK (Mul4Vec3_sse2)->Apply (sizes);
BENCHMARK (MulVec4_generic)->Apply (sizes);
BENCHMARK (MulVec4_sse2)->Apply (sizes);
BENCHMARK (ProjVec4_generic)->Apply (sizes);
BENCHMARK (ProjVec4_sse2)->Apply (sizes);
BENCHMARK (Copy_memcpy)->Apply (sizes);

BENCHMARK_MAIN();
