// The two-stage convolver against JUCE's convolution, with the same 2.5 s impulse at 48 kHz,
// mono, at the same block sizes. Time is per block on the calling (audio) thread; the threaded
// convolver computes its long tail on its own thread, so its base class, which computes
// everything on the calling thread, is measured as well for the total work.

#include "dsp/Fft2StageConvolver.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <random>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int impulseLength = 120000;   // 2.5 s
    constexpr int inputLength = 1 << 16;

    std::vector<float> makeNoise (std::size_t n, unsigned seed, float amplitude)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> dist (-amplitude, amplitude);
        std::vector<float> v (n);

        for (auto& x : v)
            x = dist (rng);

        return v;
    }

    const std::vector<float>& getImpulse()
    {
        static const auto impulse = []
        {
            auto h = makeNoise (impulseLength, 1, 1.0f);

            for (int i = 0; i < impulseLength; ++i)
                h[(size_t) i] *= 0.05f * std::exp (-4.0f * (float) i / impulseLength);

            return h;
        }();

        return impulse;
    }

    const std::vector<float>& getInput()
    {
        static const auto input = makeNoise (inputLength, 2, 0.5f);
        return input;
    }

    // The tail block that the convolver effect picks for a head block.
    std::uint64_t tailBlockFor (std::uint64_t headBlock)    { return std::max<std::uint64_t> (8192, 2 * headBlock); }

    template <typename Convolver>
    void runOurs (benchmark::State& state)
    {
        const auto blockSize = (std::size_t) state.range (0);
        const auto& h = getImpulse();
        const auto& x = getInput();
        std::vector<float> y (blockSize);

        Convolver convolver;
        convolver.init (blockSize, tailBlockFor (blockSize), h.data(), h.size());
        std::size_t position = 0;

        for (auto _ : state)
        {
            convolver.process (x.data() + position, y.data(), blockSize);
            benchmark::DoNotOptimize (y.data());
            position = (position + blockSize) % (x.size() - blockSize);
        }

        state.SetItemsProcessed ((std::int64_t) (state.iterations() * blockSize));
    }

    void runJuce (benchmark::State& state, bool nonUniform)
    {
        const auto blockSize = (int) state.range (0);
        const auto& h = getImpulse();
        const auto& x = getInput();

        juce::ScopedJuceInitialiser_GUI juceInit;
        auto convolution = nonUniform ? std::make_unique<juce::dsp::Convolution> (juce::dsp::Convolution::NonUniform { blockSize })
                                      : std::make_unique<juce::dsp::Convolution>();
        convolution->prepare ({ sampleRate, (juce::uint32) blockSize, 1 });

        juce::AudioBuffer<float> impulse (1, impulseLength);
        impulse.copyFrom (0, 0, h.data(), impulseLength);
        convolution->loadImpulseResponse (std::move (impulse), sampleRate, juce::dsp::Convolution::Stereo::no,
                                          juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);

        juce::AudioBuffer<float> buffer (1, blockSize);
        auto process = [&] (std::size_t position)
        {
            buffer.copyFrom (0, 0, x.data() + position, blockSize);
            juce::dsp::AudioBlock<float> block (buffer);
            convolution->process (juce::dsp::ProcessContextReplacing<float> (block));
        };

        // The impulse is installed by JUCE's loader thread and faded in over 50 ms of blocks.
        for (int tries = 0; convolution->getCurrentIRSize() != impulseLength && tries < 2000; ++tries)
        {
            process (0);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        if (convolution->getCurrentIRSize() != impulseLength)
        {
            state.SkipWithError ("JUCE did not install the impulse");
            return;
        }

        for (int i = 0; i < (int) (sampleRate / blockSize); ++i)
            process (0);

        std::size_t position = 0;

        for (auto _ : state)
        {
            process (position);
            benchmark::DoNotOptimize (buffer.getWritePointer (0));
            position = (position + (std::size_t) blockSize) % (x.size() - (std::size_t) blockSize);
        }

        state.SetItemsProcessed ((std::int64_t) state.iterations() * blockSize);
    }

    void ours (benchmark::State& state)            { runOurs<cmn::Fft2StageConvolver> (state); }
    void oursOneThread (benchmark::State& state)   { runOurs<cmn::Fft2StageConvolverBase> (state); }
    void juceUniform (benchmark::State& state)     { runJuce (state, false); }
    void juceNonUniform (benchmark::State& state)  { runJuce (state, true); }
}

BENCHMARK (ours)->Name ("Fft2StageConvolver")->Arg (64)->Arg (512)->UseRealTime();
BENCHMARK (oursOneThread)->Name ("Fft2StageConvolverBase (all work on one thread)")->Arg (64)->Arg (512)->UseRealTime();
BENCHMARK (juceUniform)->Name ("juce::dsp::Convolution (zero latency)")->Arg (64)->Arg (512)->UseRealTime();
BENCHMARK (juceNonUniform)->Name ("juce::dsp::Convolution (non-uniform, head = block)")->Arg (64)->Arg (512)->UseRealTime();

BENCHMARK_MAIN();
