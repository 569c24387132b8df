// A level watcher's audio-side cost: one push of a 64-sample stereo block into a watcher that a
// meter watches (the calculation thread running and measuring), against the block's real time
// at 44.1 kHz (1451 µs); the push must stay under 0.5 % of it (7.3 µs). The push into an idle
// watcher is shown beside it.

#include "dsp/LevelWatcher.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
    constexpr int blockSize = 64;
    constexpr double sampleRate = 44100.0;

    struct BenchMeter final : public cmn::LevelWatcher::Subscriber
    {
        juce::Component& getSubscriberComponent() override              { return component; }
        void levelWatcherDeleted (cmn::LevelWatcher& w) override         { w.removeMeter (this); }
        juce::Component component;
    };

    juce::AudioBuffer<float> makeBlock()
    {
        juce::AudioBuffer<float> block (2, blockSize);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (ch, i, 0.7f * (float) std::sin (0.05 * (i + 7 * ch)));

        return block;
    }

    void pushWatched (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        cmn::LevelWatcher watcher ("Level", 2);
        BenchMeter meter;
        watcher.addMeter (&meter);
        const auto block = makeBlock();

        for (auto _ : state)
            watcher.pushSamples (block);

        watcher.removeMeter (&meter);
        state.counters["share_of_block_time_%"] = benchmark::Counter (
            blockSize / (100.0 * sampleRate), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void pushIdle (benchmark::State& state)
    {
        cmn::LevelWatcher watcher ("Level", 2);
        const auto block = makeBlock();

        for (auto _ : state)
            watcher.pushSamples (block);
    }
}

BENCHMARK (pushWatched)->UseRealTime();
BENCHMARK (pushIdle);
BENCHMARK_MAIN();
