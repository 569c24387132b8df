#pragma once

#include <benchmark/benchmark.h>

namespace pvl::bench
{
    /** Runs the benchmarks the command line selects: the end of every benchmark's own main,
        after whatever that benchmark sets up first. */
    inline int runSelectedBenchmarks (int argc, char** argv)
    {
        benchmark::Initialize (&argc, argv);

        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 1;

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
}
