// The resamplers against direct libsamplerate calls: the accuracy resampler against src_process
// with the same converter (the wrapper's cost), and the fast polyphase resampler against
// libsamplerate's sinc converters at the same ratio (44.1 to 48 kHz, blocks of 512).

#include "dsp/AccuracyResampler.h"
#include "dsp/FastResampler.h"

#include <benchmark/benchmark.h>
#include <samplerate.h>

#include <random>

namespace
{
    constexpr int blockSize = 512;
    constexpr double ratio = 48000.0 / 44100.0;

    std::vector<float> makeInput()
    {
        std::mt19937 rng (1);
        std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
        std::vector<float> v (blockSize);

        for (auto& x : v)
            x = dist (rng);

        return v;
    }

    void accuracyResampler (benchmark::State& state)
    {
        const auto input = makeInput();
        std::vector<float> output (2 * blockSize);
        cmn::AccuracyResampler resampler ((int) state.range (0));

        for (auto _ : state)
        {
            resampler.process (input.data(), output.data(), blockSize, ratio, (int) output.size());
            benchmark::DoNotOptimize (output.data());
        }

        state.SetItemsProcessed ((std::int64_t) state.iterations() * blockSize);
    }

    void directLibsamplerate (benchmark::State& state)
    {
        const auto input = makeInput();
        std::vector<float> output (2 * blockSize);
        int error = 0;
        SRC_STATE* converter = src_new ((int) state.range (0), 1, &error);

        for (auto _ : state)
        {
            SRC_DATA data {};
            data.data_in = input.data();
            data.data_out = output.data();
            data.input_frames = blockSize;
            data.output_frames = (long) output.size();
            data.src_ratio = ratio;
            src_process (converter, &data);
            benchmark::DoNotOptimize (output.data());
        }

        src_delete (converter);
        state.SetItemsProcessed ((std::int64_t) state.iterations() * blockSize);
    }

    void fastResampler (benchmark::State& state)
    {
        const auto input = makeInput();
        std::vector<float> output (2 * blockSize);
        cmn::FastResampler resampler (44100.0);
        resampler.setupDefault (44100, 48000, (unsigned) state.range (0));

        for (auto _ : state)
        {
            resampler.convert (input.data(), output.data(), blockSize);
            benchmark::DoNotOptimize (output.data());
        }

        state.SetItemsProcessed ((std::int64_t) state.iterations() * blockSize);
    }
}

// Converter types: 0 best sinc, 1 medium sinc, 2 fastest sinc, 4 linear.
BENCHMARK (directLibsamplerate)->Name ("src_process (direct)")->Arg (0)->Arg (1)->Arg (2)->Arg (4);
BENCHMARK (accuracyResampler)->Name ("AccuracyResampler")->Arg (0)->Arg (1)->Arg (2)->Arg (4);

// Taps per side: 32 (the device paths) and 96 (impulse conversion).
BENCHMARK (fastResampler)->Name ("FastResampler")->Arg (32)->Arg (96);

BENCHMARK_MAIN();
