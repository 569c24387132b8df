#include <gtest/gtest.h>

#include "DspTestUtils.h"
#include "dsp/FftConvolver.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    // Runs x through a convolver in calls of the given sizes (cycled).
    std::vector<float> runInCalls (cmn::FftConvolver& convolver, const std::vector<float>& x, const std::vector<std::size_t>& callSizes)
    {
        std::vector<float> y (x.size());
        std::size_t done = 0;

        for (std::size_t i = 0; done < x.size(); ++i)
        {
            const auto n = std::min (callSizes[i % callSizes.size()], x.size() - done);
            convolver.process (x.data() + done, y.data() + done, n);
            done += n;
        }

        return y;
    }

    void expectConvolution (const std::vector<float>& y, const std::vector<float>& x, const std::vector<float>& h, double tolerance)
    {
        const auto expected = dsptest::convolve (x, h, y.size());

        for (std::size_t t = 0; t < y.size(); ++t)
            ASSERT_NEAR (y[t], expected[t], tolerance) << "sample " << t;
    }

    juce::MemoryBlock makeWavImage (const juce::AudioBuffer<float>& audio, double rate)
    {
        juce::MemoryBlock image;
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::MemoryOutputStream (image, false), rate,
                                 (unsigned) audio.getNumChannels(), 32, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        writer.reset();
        return image;
    }
}

//==============================================================================
TEST (FftConvolver, EqualsTheLinearConvolutionForAnySplitOfTheInput)
{
    const auto x = dsptest::makeNoise (1500, 1);
    const auto h = dsptest::makeNoise (300, 2);

    const std::vector<std::vector<std::size_t>> splits { { 1 }, { 64 }, { 3 * 64 + 5 }, { 7, 1, 64, 100, 13 } };
    std::vector<float> first;

    for (const auto& split : splits)
    {
        cmn::FftConvolver convolver;
        ASSERT_TRUE (convolver.init (64, h.data(), h.size()));
        const auto y = runInCalls (convolver, x, split);
        expectConvolution (y, x, h, 1e-4);

        // The same blocks transform the same way whatever the calls: the outputs agree closely.
        if (first.empty())
            first = y;
        else
            for (std::size_t t = 0; t < y.size(); ++t)
                ASSERT_NEAR (y[t], first[t], 1e-5);
    }
}

TEST (FftConvolver, AUnitImpulsePassesTheInputWithoutDelay)
{
    const auto x = dsptest::makeNoise (700, 3);
    const std::vector<float> unit { 1.0f };

    for (const std::size_t call : { 1, 17, 64, 200 })
    {
        cmn::FftConvolver convolver;
        ASSERT_TRUE (convolver.init (64, unit.data(), unit.size()));
        const auto y = runInCalls (convolver, x, { call });

        for (std::size_t t = 0; t < x.size(); ++t)
            ASSERT_NEAR (y[t], x[t], 1e-6) << "call " << call << ", sample " << t;
    }
}

TEST (FftConvolver, InPlaceProcessing)
{
    const auto x = dsptest::makeNoise (500, 4);
    const auto h = dsptest::makeNoise (90, 5);

    cmn::FftConvolver convolver;
    convolver.init (32, h.data(), h.size());
    auto y = x;

    for (std::size_t done = 0; done < y.size(); done += 45)
        convolver.process (y.data() + done, y.data() + done, std::min<std::size_t> (45, y.size() - done));

    expectConvolution (y, x, h, 1e-4);
}

TEST (FftConvolver, PartitionsFromTheBlockSizeAndTheAudibleLength)
{
    struct Case { std::uint64_t block; std::size_t length; std::size_t silentTail; std::uint64_t B, S; };

    const std::vector<Case> cases {
        { 64, 100, 0, 64, 2 },
        { 100, 100, 0, 128, 1 },
        { 64, 1100, 1000, 64, 2 },   // the 1000 trailing samples below 1e-6 cost nothing
        { 1, 3, 0, 1, 3 },
    };

    for (const auto& c : cases)
    {
        auto h = dsptest::makeNoise (c.length, 6, 0.5f);

        for (std::size_t i = c.length - c.silentTail; i < c.length; ++i)
            h[i] = 5e-7f;

        h[0] = 1.0f;   // keep the audible part audible at its ends
        h[c.length - c.silentTail - 1] = 0.5f;

        cmn::FftConvolver convolver;
        ASSERT_TRUE (convolver.init (c.block, h.data(), h.size()));
        EXPECT_EQ (convolver.getBlockSize(), c.B);
        EXPECT_EQ (convolver.getSegmentSize(), 2 * c.B);
        EXPECT_EQ (convolver.getSegmentCount(), c.S);
    }

    cmn::FftConvolver convolver;
    const std::vector<float> h { 1.0f };
    EXPECT_FALSE (convolver.init (0, h.data(), h.size()));
}

TEST (FftConvolver, AnInaudibleImpulseInstallsNothingAndGivesSilence)
{
    const std::vector<float> h (300, 9e-7f);
    const auto x = dsptest::makeNoise (200, 7);

    cmn::FftConvolver convolver;
    EXPECT_TRUE (convolver.init (64, h.data(), h.size()));
    EXPECT_EQ (convolver.getSegmentCount(), 0u);

    std::vector<float> y (x.size(), 1.0f);
    convolver.process (x.data(), y.data(), y.size());

    for (const auto v : y)
        ASSERT_EQ (v, 0.0f);
}

TEST (FftConvolver, ProcessingAllocatesNothing)
{
    if (! dsptest::AllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations are counted in sanitizer builds";

    const auto h = dsptest::makeNoise (1000, 8);
    const auto x = dsptest::makeNoise (4000, 9);
    std::vector<float> y (x.size());

    cmn::FftConvolver convolver;
    convolver.init (128, h.data(), h.size());

    const dsptest::AllocationCounter counter;

    for (std::size_t done = 0; done < x.size(); done += 37)
        convolver.process (x.data() + done, y.data() + done, std::min<std::size_t> (37, x.size() - done));

    EXPECT_EQ (counter.getCount(), 0);
}

//==============================================================================
TEST (FftConvolver, OutputRampScalesWhileRunningAndKeepsItsFinalLevel)
{
    const std::vector<float> unit { 1.0f };
    const std::vector<float> ones (100, 1.0f);

    cmn::FftConvolver convolver;
    convolver.init (16, unit.data(), unit.size());

    auto& ramp = convolver.getOutputRamp();
    ramp.reset (50);
    ramp.setCurrentAndTargetValue (0.0f);
    ramp.setTargetValue (1.0f);

    std::vector<float> y (ones.size());
    convolver.process (ones.data(), y.data(), y.size());

    for (int i = 0; i < 50; ++i)
        ASSERT_NEAR (y[(size_t) i], (float) (i + 1) / 50.0f, 1e-5) << i;

    for (std::size_t i = 50; i < y.size(); ++i)
        ASSERT_NEAR (y[i], 1.0f, 1e-6);

    // A fade to silence stays silent once it has ended.
    ramp.setTargetValue (0.0f);
    convolver.process (ones.data(), y.data(), y.size());
    EXPECT_NEAR (y[0], 49.0f / 50.0f, 1e-5);

    for (std::size_t i = 50; i < y.size(); ++i)
        ASSERT_EQ (y[i], 0.0f);
}

//==============================================================================
TEST (FftConvolver, PrepareInstallsTheImpulseOnceForEachRateAndBlock)
{
    const auto h = dsptest::makeNoise (300, 10);
    const auto x = dsptest::makeNoise (400, 11);

    cmn::FftConvolver convolver;
    convolver.setImpulse (h.data(), (int) h.size(), 48000.0);
    convolver.prepare (48000.0, 64);
    ASSERT_TRUE (convolver.isPrepared());
    EXPECT_EQ (convolver.getBlockSize(), 64u);
    EXPECT_EQ (convolver.getOutputRamp().getTargetValue(), 1.0f);

    // Both prepared channels carry the mono impulse.
    for (int i = 0; i < (int) h.size(); ++i)
    {
        ASSERT_EQ (convolver.getPreparedImpulse().getSample (0, i), h[(size_t) i]);
        ASSERT_EQ (convolver.getPreparedImpulse().getSample (1, i), h[(size_t) i]);
    }

    // A second load waits for the next change of rate or block size.
    const std::vector<float> unit { 1.0f };
    convolver.setImpulse (unit.data(), 1, 48000.0);
    convolver.prepare (48000.0, 64);
    expectConvolution (runInCalls (convolver, x, { 50 }), x, h, 1e-4);

    convolver.prepare (48000.0, 32);
    EXPECT_EQ (convolver.getBlockSize(), 32u);
    expectConvolution (runInCalls (convolver, x, { 50 }), x, unit, 1e-5);
}

TEST (FftConvolver, PrepareConvertsTheImpulseToTheDeviceRate)
{
    // One second of a decaying 1 kHz tone at 44.1 kHz keeps its duration at 48 kHz.
    std::vector<float> h (44100);

    for (std::size_t i = 0; i < h.size(); ++i)
        h[i] = (float) (std::sin (2.0 * M_PI * 1000.0 * (double) i / 44100.0) * std::exp (-3.0 * (double) i / 44100.0));

    cmn::FftConvolver convolver;
    convolver.setImpulse (h.data(), (int) h.size(), 44100.0);
    convolver.prepare (48000.0, 256);

    const auto& prepared = convolver.getPreparedImpulse();
    ASSERT_EQ (prepared.getNumSamples(), 48000);
    EXPECT_TRUE (convolver.isPrepared());

    // The tone keeps its pitch: 1 kHz at the new rate.
    std::vector<float> part (prepared.getReadPointer (0) + 2000, prepared.getReadPointer (0) + 2480);
    const auto fit = dsptest::fitSine (part.data(), part.size(), 1000.0 / 48000.0);
    EXPECT_NEAR (fit.amplitude, std::exp (-3.0 * 2240.0 / 48000.0), 0.02);
    EXPECT_LT (fit.residualRms, 0.01);
}

TEST (FftConvolver, PrepareTrimsAndNormalisesWhenAsked)
{
    std::vector<float> h (1000, 0.0f);
    h[100] = 0.5f;
    h[101] = -0.25f;
    h[400] = 0.2f;

    cmn::FftConvolver convolver;
    convolver.setImpulse (h.data(), (int) h.size(), 48000.0);
    convolver.setTrimSilence (true);
    convolver.setNormalise (true);
    convolver.prepare (48000.0, 64);

    const auto& prepared = convolver.getPreparedImpulse();
    ASSERT_EQ (prepared.getNumSamples(), 301);

    double energy = 0.0;

    for (int i = 0; i < prepared.getNumSamples(); ++i)
        energy += (double) prepared.getSample (0, i) * prepared.getSample (0, i);

    EXPECT_NEAR (energy, 1.0 / 64.0, 1e-6);
    EXPECT_NEAR (prepared.getSample (0, 0) / prepared.getSample (0, 300), 0.5f / 0.2f, 1e-5);
    EXPECT_EQ (prepared.getSample (1, 0), prepared.getSample (0, 0));
}

TEST (FftConvolver, ACancelledPreparationInstallsNothingAndCanBeRepeated)
{
    const auto h = dsptest::makeNoise (500, 12);

    cmn::FftConvolver convolver;
    convolver.setImpulse (h.data(), (int) h.size(), 48000.0);
    convolver.prepare (48000.0, 64, [] { return true; });
    EXPECT_FALSE (convolver.isPrepared());
    EXPECT_EQ (convolver.getSegmentCount(), 0u);

    convolver.prepare (48000.0, 64);
    EXPECT_TRUE (convolver.isPrepared());
    EXPECT_EQ (convolver.getSegmentCount(), 8u);
}

TEST (FftConvolver, LoadsImpulsesFromAudioFileImages)
{
    juce::AudioBuffer<float> stereo (2, 200);

    for (int i = 0; i < 200; ++i)
    {
        stereo.setSample (0, i, 0.5f * std::sin ((float) i * 0.1f));
        stereo.setSample (1, i, -0.25f);
    }

    const auto image = makeWavImage (stereo, 96000.0);

    cmn::FftConvolver convolver;
    ASSERT_TRUE (convolver.loadImpulse (image.getData(), (int) image.getSize()));
    EXPECT_EQ (convolver.getImpulseChannels(), 2);
    EXPECT_EQ (convolver.getImpulseRate(), 96000.0);
    ASSERT_EQ (convolver.getImpulse().getNumSamples(), 200);
    EXPECT_FLOAT_EQ (convolver.getImpulse().getSample (0, 10), stereo.getSample (0, 10));
    EXPECT_FLOAT_EQ (convolver.getImpulse().getSample (1, 10), -0.25f);

    // Data no format reads changes nothing.
    const char garbage[] = "this is not an audio file at all, not even close";
    EXPECT_FALSE (convolver.loadImpulse (garbage, (int) sizeof (garbage)));
    EXPECT_FALSE (convolver.loadImpulse (image.getData(), 20));   // a truncated header
    EXPECT_EQ (convolver.getImpulseRate(), 96000.0);
    EXPECT_EQ (convolver.getImpulse().getNumSamples(), 200);

    juce::AudioBuffer<float> mono (1, 50);
    mono.clear();
    mono.setSample (0, 0, 1.0f);
    const auto monoImage = makeWavImage (mono, 48000.0);
    ASSERT_TRUE (convolver.loadImpulse (monoImage.getData(), (int) monoImage.getSize()));
    EXPECT_EQ (convolver.getImpulseChannels(), 1);
}
