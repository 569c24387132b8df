// The engine's CRC-32 against zlib's crc32 on the same bytes, in the same run.
// Target: equal to zlib or better (the engine calls zlib).

#include "engine/core/Crc32.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>
#include <zlib.h>

namespace
{
    std::vector<unsigned char> makeData (size_t n)
    {
        std::vector<unsigned char> data (n);
        std::mt19937 random (3);
        for (auto& b : data)
            b = (unsigned char) random();
        return data;
    }

    void Crc32_kvn (benchmark::State& state)
    {
        const auto data = makeData ((size_t) state.range (0));
        for (auto _ : state)
            benchmark::DoNotOptimize (kvn::crc32 (data.data(), (int) data.size()));
        state.SetBytesProcessed ((int64_t) state.iterations() * state.range (0));
    }

    void Crc32_zlib (benchmark::State& state)
    {
        const auto data = makeData ((size_t) state.range (0));
        for (auto _ : state)
            benchmark::DoNotOptimize (::crc32 (0L, data.data(), (uInt) data.size()));
        state.SetBytesProcessed ((int64_t) state.iterations() * state.range (0));
    }
}

BENCHMARK (Crc32_kvn)->Arg (64)->Arg (4096)->Arg (1 << 20);
BENCHMARK (Crc32_zlib)->Arg (64)->Arg (4096)->Arg (1 << 20);

BENCHMARK_MAIN();
