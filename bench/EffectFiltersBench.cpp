// The internal effect filters per 64-sample block at 48 kHz, stereo: the echo, the reverb against
// juce::Reverb at the same settings, and the impulse convolver with a 2 s stereo impulse against
// juce::dsp::Convolution (zero latency, same impulse); the three-band amp head with its speaker
// simulation, and the amp-head engine on a four-stage channel (mono, four times oversampled),
// whose limit is a third of one core. Time is per block on the calling thread.

#include "playback/effects/AmpHead.h"
#include "playback/effects/FilterAmpHead.h"
#include "playback/effects/FilterAmpHead1.h"
#include "playback/effects/FilterConvolver.h"
#include "playback/effects/FilterEcho.h"
#include "playback/effects/FilterReverb.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <random>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int block = 64;

    juce::AudioBuffer<float> makeNoise (int channels, int n, unsigned seed, float amplitude)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> dist (-amplitude, amplitude);
        juce::AudioBuffer<float> b (channels, n);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                b.setSample (c, i, dist (rng) * (amplitude > 0.2f ? 1.0f : std::exp (-4.0f * (float) i / (float) n)));

        return b;
    }

    void reportRealTime (benchmark::State& state)
    {
        state.counters["realtime_fraction"] = benchmark::Counter ((double) state.iterations() * block / rate,
                                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void Echo (benchmark::State& state)
    {
        pvl::FilterEcho echo ((float) rate, block);
        auto buffer = makeNoise (2, block, 1u, 0.5f);

        for (auto _ : state)
        {
            echo.process (buffer, 2);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRealTime (state);
    }

    void Reverb (benchmark::State& state)
    {
        pvl::FilterReverb reverb ((float) rate, block);
        reverb.setRoomSize (0.5f);
        auto buffer = makeNoise (2, block, 2u, 0.5f);

        for (auto _ : state)
        {
            reverb.process (buffer, 2);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRealTime (state);
    }

    void JuceReverb (benchmark::State& state)
    {
        juce::Reverb reverb;
        juce::Reverb::Parameters p;
        p.roomSize = 0.296f * 0.5f / 0.28f;
        p.damping = 0.25f;
        p.wetLevel = 1.0f / 3.0f;
        p.dryLevel = 0.5f;
        reverb.setParameters (p);
        reverb.setSampleRate (rate);
        auto buffer = makeNoise (2, block, 2u, 0.5f);

        for (auto _ : state)
        {
            reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), block);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRealTime (state);
    }

    juce::MemoryBlock stereoImpulseFile (const juce::AudioBuffer<float>& impulse)
    {
        juce::MemoryBlock bytes;
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), rate, 2, 32, {}, 0));
        writer->writeFromAudioSampleBuffer (impulse, 0, impulse.getNumSamples());
        writer.reset();
        return bytes;
    }

    void Convolver (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto impulse = makeNoise (2, (int) (2.0 * rate), 3u, 0.05f);
        const auto bytes = stereoImpulseFile (impulse);
        pvl::FilterConvolver convolver ((float) rate, block);
        convolver.setBalance (1.0f);
        convolver.setImpulseData (bytes.getData(), (int) bytes.getSize());
        convolver.waitForCalculation();
        auto buffer = makeNoise (2, block, 4u, 0.5f);

        for (auto _ : state)
        {
            convolver.process (buffer, 2);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRealTime (state);
    }

    void JuceConvolution (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        auto impulse = makeNoise (2, (int) (2.0 * rate), 3u, 0.05f);
        juce::dsp::Convolution convolution { juce::dsp::Convolution::NonUniform { 0 } };
        convolution.prepare ({ rate, (juce::uint32) block, 2 });
        convolution.loadImpulseResponse (std::move (impulse), rate, juce::dsp::Convolution::Stereo::yes,
                                         juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::yes);
        auto buffer = makeNoise (2, block, 4u, 0.5f);
        juce::dsp::AudioBlock<float> audio (buffer);

        // The impulse is installed on the next block once its loader thread has prepared it.
        for (int i = 0; i < 200; ++i)
        {
            convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
            juce::Thread::sleep (2);
        }

        for (auto _ : state)
        {
            convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRealTime (state);
    }

    void AmpHeadWithSpeaker (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        pvl::FilterAmpHead amp ((float) rate, block);
        amp.getSpeaker().waitForCalculation();
        auto buffer = makeNoise (2, block, 5u, 0.5f);

        for (auto _ : state)
        {
            amp.process (buffer, 2);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRealTime (state);
    }

    void AmpHeadEngineFourStages (benchmark::State& state)
    {
        pvl::FilterAmpHead1 amp ((float) rate, block);
        amp.getEngine().setChannel (7.0f);
        amp.getEngine().setGain (0.8f);
        auto buffer = makeNoise (1, block, 6u, 0.5f);

        for (auto _ : state)
        {
            amp.process (buffer, 1);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRealTime (state);
    }
}

BENCHMARK (Echo);
BENCHMARK (Reverb);
BENCHMARK (JuceReverb);
BENCHMARK (Convolver);
BENCHMARK (JuceConvolution);
BENCHMARK (AmpHeadWithSpeaker);
BENCHMARK (AmpHeadEngineFourStages);
BENCHMARK_MAIN();
