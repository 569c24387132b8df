// The engine's memory fill and copy against glibc's memset and memcpy on the same buffers, in the
// same run, from sizes that fit the first-level cache to sizes well beyond the last-level cache.
// Target: within 10% of glibc below the cache size.

#include "engine/core/math/BlockMemory.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
    /** Source and destination buffers, 64-byte aligned plus a small offset so that the engine's
        head loop and misaligned sources are part of the measurement. */
    struct Buffers
    {
        explicit Buffers (size_t size)
            : source (size + 128, 1), destination (size + 128, 0)
        {
        }

        unsigned char* dst()  { return align (destination.data()) + 3; }
        unsigned char* src()  { return align (source.data()) + 7; }

        static unsigned char* align (unsigned char* p)  { return (unsigned char*) (((uintptr_t) p + 63) & ~(uintptr_t) 63); }

        std::vector<unsigned char> source, destination;
    };

    void Fill_kvn (benchmark::State& state)
    {
        Buffers b ((size_t) state.range (0));
        for (auto _ : state)
        {
            kvn::memset (b.dst(), 0x5A, (size_t) state.range (0));
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * state.range (0));
    }

    void Fill_glibc (benchmark::State& state)
    {
        Buffers b ((size_t) state.range (0));
        for (auto _ : state)
        {
            std::memset (b.dst(), 0x5A, (size_t) state.range (0));
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * state.range (0));
    }

    void Copy_kvn (benchmark::State& state)
    {
        Buffers b ((size_t) state.range (0));
        for (auto _ : state)
        {
            kvn::memcpy (b.dst(), b.src(), (size_t) state.range (0));
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * state.range (0));
    }

    void Copy_glibc (benchmark::State& state)
    {
        Buffers b ((size_t) state.range (0));
        for (auto _ : state)
        {
            std::memcpy (b.dst(), b.src(), (size_t) state.range (0));
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * state.range (0));
    }

    void sizes (benchmark::internal::Benchmark* b)
    {
        for (int64_t size : { 256, 4 << 10, 32 << 10, 256 << 10, 1 << 20, 4 << 20, 16 << 20, 64 << 20, 256 << 20 })
            b->Arg (size);
    }
}

BENCHMARK (Fill_kvn)->Apply (sizes);
BENCHMARK (Fill_glibc)->Apply (sizes);
BENCHMARK (Copy_kvn)->Apply (sizes);
BENCHMARK (Copy_glibc)->Apply (sizes);

BENCHMARK_MAIN();
