#include <gtest/gtest.h>

#include "DspTestUtils.h"
#include "dsp/AccuracyResampler.h"
#include "dsp/ChannelResampler.h"
#include "dsp/FastResampler.h"

namespace
{
    std::vector<float> makeSine (std::size_t n, double cyclesPerSample, float amplitude = 0.5f)
    {
        std::vector<float> x (n);

        for (std::size_t i = 0; i < n; ++i)
            x[i] = amplitude * (float) std::sin (2.0 * M_PI * cyclesPerSample * (double) i);

        return x;
    }

    double toDb (double gain)  { return 20.0 * std::log10 (gain); }

    // Runs a whole signal through an accuracy resampler in random blocks of 1 to 512 samples.
    std::vector<float> resampleInBlocks (cmn::AccuracyResampler& resampler, const std::vector<float>& x, double ratio, std::uint32_t seed)
    {
        std::mt19937 rng (seed);
        std::vector<float> y;
        std::vector<float> block (2048);

        for (std::size_t done = 0; done < x.size();)
        {
            const auto n = (int) std::min<std::size_t> (std::uniform_int_distribution<std::size_t> (1, 512) (rng), x.size() - done);
            resampler.process (x.data() + done, block.data(), n, ratio, (int) block.size());
            EXPECT_EQ (resampler.getLastResult(), 0);
            y.insert (y.end(), block.begin(), block.begin() + resampler.getOutputFramesGenerated());
            done += (std::size_t) resampler.getInputFramesUsed();

            if (resampler.getInputFramesUsed() == 0 && resampler.getOutputFramesGenerated() == 0)
                ADD_FAILURE() << "no progress";
        }

        return y;
    }
}

//==============================================================================
TEST (AccuracyResampler, EveryQualityKeepsASineWithinItsPassbandRipple)
{
    struct Quality { int type; double maxFrequency; double rippleDb; double maxResidual; };

    // Sinc converters: flat to within 0.01 dB across their bands (80 to 97 percent of the
    // Nyquist frequency), with artefacts far below the signal. The hold and linear converters
    // are judged on a low tone only: their images and droop are their nature.
    const std::vector<Quality> qualities {
        { cmn::AccuracyResampler::bestSinc,      16000.0, 0.01, 1e-4 },
        { cmn::AccuracyResampler::mediumSinc,    16000.0, 0.01, 1e-4 },
        { cmn::AccuracyResampler::fastestSinc,   14000.0, 0.01, 3e-4 },
        { cmn::AccuracyResampler::zeroOrderHold,   500.0, 0.05, 3e-2 },
        { cmn::AccuracyResampler::linear,          500.0, 0.05, 1e-3 },
    };

    constexpr double inRate = 44100.0, outRate = 48000.0, ratio = outRate / inRate;

    for (const auto& q : qualities)
    {
        for (const double frequency : { 500.0, 3000.0, q.maxFrequency })
        {
            if (frequency > q.maxFrequency)
                continue;

            SCOPED_TRACE ("type " + std::to_string (q.type) + ", " + std::to_string (frequency) + " Hz");
            cmn::AccuracyResampler resampler (q.type);
            ASSERT_TRUE (resampler.isValid());

            const auto x = makeSine ((std::size_t) inRate, frequency / inRate);
            const auto y = resampleInBlocks (resampler, x, ratio, 1);

            // Past the converter's start-up, the output is the same tone at the output rate.
            const std::size_t skip = 2000;
            ASSERT_GT (y.size(), skip + 20000);
            const auto fit = dsptest::fitSine (y.data() + skip, y.size() - skip - 200, frequency / outRate);
            EXPECT_NEAR (toDb (fit.amplitude / 0.5), 0.0, q.rippleDb);
            EXPECT_LT (fit.residualRms / 0.5, q.maxResidual);
        }
    }
}

TEST (AccuracyResampler, OutputLengthFollowsTheRatioOverALongRun)
{
    for (const double ratio : { 48000.0 / 44100.0, 44100.0 / 48000.0, 2.0, 0.25 })
    {
        SCOPED_TRACE (ratio);
        cmn::AccuracyResampler resampler (cmn::AccuracyResampler::fastestSinc);
        const auto x = dsptest::makeNoise (10 * 48000, 2);

        const auto firstHalf = resampleInBlocks (resampler, std::vector<float> (x.begin(), x.begin() + (long) x.size() / 2), ratio, 3);
        const auto secondHalf = resampleInBlocks (resampler, std::vector<float> (x.begin() + (long) x.size() / 2, x.end()), ratio, 4);

        // The converter holds back a fixed few samples (its filter) and never drifts.
        const double expectedHalf = (double) (x.size() / 2) * ratio;
        const double heldAfterFirst = expectedHalf - (double) firstHalf.size();
        const double heldAfterBoth = 2.0 * expectedHalf - (double) (firstHalf.size() + secondHalf.size());
        EXPECT_GE (heldAfterFirst, -1.0);
        EXPECT_LT (heldAfterFirst, 300.0);
        EXPECT_NEAR (heldAfterBoth, heldAfterFirst, 1.0);
    }
}

TEST (AccuracyResampler, AFailedConversionLeavesTheOutputAsItWas)
{
    cmn::AccuracyResampler resampler (cmn::AccuracyResampler::linear);
    const std::vector<float> x (100, 0.5f);
    std::vector<float> y (100, 7.0f);

    resampler.process (x.data(), y.data(), 100, 1000.0, 100);   // beyond libsamplerate's 256:1
    EXPECT_NE (resampler.getLastResult(), 0);
    EXPECT_EQ (resampler.getOutputFramesGenerated(), 0);

    for (const auto v : y)
        ASSERT_EQ (v, 7.0f);

    cmn::AccuracyResampler invalid (99);
    EXPECT_FALSE (invalid.isValid());
    EXPECT_NE (invalid.getLastResult(), 0);
    invalid.process (x.data(), y.data(), 100, 1.0, 100);
}

//==============================================================================
TEST (FastResampler, DesignsFromTheReducedRatio)
{
    cmn::FastResampler up (44100.0);
    ASSERT_EQ (up.setupDefault (44100, 48000, 32), 0);
    ASSERT_NE (up.getFilterTable(), nullptr);
    EXPECT_EQ (up.getFilterTable()->phases, 160u);
    EXPECT_EQ (up.getPhaseStep(), 147u);
    EXPECT_EQ (up.getFilterTable()->taps, 32u);
    EXPECT_EQ (up.getInputChunk(), 250u);

    cmn::FastResampler down (44100.0);
    ASSERT_EQ (down.setupDefault (48000, 44100, 32), 0);
    EXPECT_EQ (down.getFilterTable()->taps, 35u);
    EXPECT_EQ (down.getInputChunk(), 273u);
    EXPECT_NEAR (down.getFilterTable()->cutoff, (1.0 - 2.6 / 32.0) * 0.91875, 1e-12);
}

TEST (FastResampler, RefusesDesignsOutsideItsLimits)
{
    cmn::FastResampler resampler (44100.0);
    ASSERT_EQ (resampler.setupDefault (44100, 48000, 32), 0);

    EXPECT_EQ (resampler.setupDefault (17000, 1000, 32), 1);   // more than 16:1 down
    EXPECT_FALSE (resampler.hasFilterTable());
    EXPECT_EQ (resampler.process(), 1);
    EXPECT_EQ (resampler.reset(), 1);

    EXPECT_EQ (resampler.setupDefault (1000, 1001, 32), 1);    // 1001 phases
    EXPECT_EQ (resampler.setupDefault (44100, 48000, 7), 1);
    EXPECT_EQ (resampler.setupDefault (44100, 48000, 97), 1);
    EXPECT_EQ (resampler.setup (0, 48000, 32, 0.9), 1);
    EXPECT_EQ (resampler.setup (44100, 48000, 5000, 0.9), 1);   // an unbounded table
    EXPECT_EQ (resampler.setupDefault (16000, 1000, 8), 0);   // exactly 16:1 is allowed

    resampler.configure (true, 100, 48000.0, 512);
    EXPECT_FALSE (resampler.hasFilterTable());
}

TEST (FastResampler, ResamplersOfOneDesignShareATable)
{
    auto a = std::make_unique<cmn::FastResampler> (44100.0);
    cmn::FastResampler b (44100.0), c (44100.0);
    a->setupDefault (44100, 48000, 32);
    b.setupDefault (44100, 48000, 32);
    c.setupDefault (44100, 48000, 48);

    EXPECT_EQ (a->getFilterTable(), b.getFilterTable());
    EXPECT_NE (a->getFilterTable(), c.getFilterTable());

    const auto* shared = b.getFilterTable();
    a.reset();
    EXPECT_EQ (b.getFilterTable(), shared);

    const auto x = makeSine (4410, 1000.0 / 44100.0);
    std::vector<float> y (6000);
    EXPECT_GT (b.convert (x.data(), y.data(), (int) x.size()), 4700);
}

TEST (FastResampler, KeepsASineAndItsLevelThroughItsPassband)
{
    struct Path { unsigned from, to, taps; };

    for (const auto& path : { Path { 44100, 48000, 32 }, Path { 48000, 44100, 32 }, Path { 44100, 48000, 96 },
                              Path { 48000, 96000, 16 }, Path { 96000, 44100, 32 } })
    {
        for (const double frequency : { 100.0, 1000.0, 8000.0 })
        {
            SCOPED_TRACE (std::to_string (path.from) + " -> " + std::to_string (path.to) + " h " + std::to_string (path.taps)
                          + ", " + std::to_string (frequency) + " Hz");
            cmn::FastResampler resampler (44100.0);
            ASSERT_EQ (resampler.setupDefault (path.from, path.to, path.taps), 0);

            const auto x = makeSine (path.from, frequency / path.from);
            std::vector<float> y ((std::size_t) path.to + 1000);
            std::size_t produced = 0;
            std::mt19937 rng (5);

            for (std::size_t done = 0; done < x.size();)
            {
                const auto n = std::min<std::size_t> (std::uniform_int_distribution<std::size_t> (1, 700) (rng), x.size() - done);
                produced += (std::size_t) resampler.convert (x.data() + done, y.data() + produced, (int) n);
                done += n;
            }

            const std::size_t skip = 1000;
            const auto fit = dsptest::fitSine (y.data() + skip, produced - skip, frequency / path.to);
            EXPECT_NEAR (toDb (fit.amplitude / 0.5), 0.0, 0.01);
            EXPECT_LT (fit.residualRms / 0.5, 1e-3);
        }
    }
}

TEST (FastResampler, OutputLengthFollowsTheRatioExactly)
{
    cmn::FastResampler resampler (44100.0);
    resampler.setupDefault (44100, 48000, 32);
    const auto x = dsptest::makeNoise (441000, 6);
    std::vector<float> y (700);
    std::size_t produced = 0;
    std::size_t done = 0;
    std::mt19937 rng (7);

    std::vector<std::pair<std::size_t, std::size_t>> progress;

    while (done < x.size())
    {
        const auto n = std::min<std::size_t> (std::uniform_int_distribution<std::size_t> (1, 600) (rng), x.size() - done);
        produced += (std::size_t) resampler.convert (x.data() + done, y.data(), (int) n);
        done += n;
        progress.emplace_back (done, produced);
    }

    // Every consumed input sample past the filter's start-up yields exactly 160/147 outputs,
    // to within the one sample the current phase holds.
    for (const auto& [in, out] : progress)
    {
        if (in < 64)
            continue;

        const double expected = (double) (in - 63) * 160.0 / 147.0;
        ASSERT_NEAR ((double) out, expected, 1.5) << "after " << in << " inputs";
    }
}

TEST (FastResampler, NullInputFeedsZerosAndDiscardedOutputIsCounted)
{
    cmn::FastResampler resampler (44100.0);
    resampler.setupDefault (44100, 48000, 8);

    const auto x = dsptest::makeNoise (100, 8);
    std::vector<float> y (1000, 3.0f);
    resampler.convert (x.data(), y.data(), 100);

    // After 2h zeros have entered, the output is exact silence.
    const int produced = resampler.convert (nullptr, y.data(), 200);
    EXPECT_GT (produced, 200);

    for (int i = 20; i < produced; ++i)
        ASSERT_EQ (y[(size_t) i], 0.0f) << i;

    resampler.inputData = x.data();
    resampler.inputCount = 100;
    resampler.outputData = nullptr;
    resampler.outputCount = 50;
    EXPECT_EQ (resampler.process(), 0);
    EXPECT_EQ (resampler.outputCount, 0u);

    EXPECT_EQ (resampler.convert (x.data(), y.data(), 0), 0);
}

TEST (FastResampler, ProcessingAllocatesNothing)
{
    if (! dsptest::AllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations are counted in sanitizer builds";

    cmn::FastResampler resampler (44100.0);
    resampler.setupDefault (48000, 44100, 32);
    const auto x = dsptest::makeNoise (20000, 9);
    std::vector<float> y (30000);

    const dsptest::AllocationCounter counter;

    for (std::size_t done = 0; done < x.size(); done += 500)
        resampler.convert (x.data() + done, y.data(), 500);

    EXPECT_EQ (counter.getCount(), 0);
}

//==============================================================================
TEST (ChannelResampler, StaysInactiveAtItsBaseRate)
{
    cmn::ChannelResampler path (0, 44100.0);
    path.prepare (44100.0, 256);
    EXPECT_FALSE (path.isActive());
    EXPECT_EQ (path.getBaseBlockSize(), 256);

    path.prepare (48000.0, 512);
    EXPECT_TRUE (path.isActive());
    EXPECT_EQ (path.getBaseBlockSize(), 471);
    path.deactivate();
    EXPECT_FALSE (path.isActive());
}

TEST (ChannelResampler, RoundTripKeepsEveryDeviceBlockWholeAndTheToneClean)
{
    struct Device { double rate; int block; };

    // Common device rates, and rates and odd block sizes whose two directions round their block
    // lengths apart (without a lead, 24000 Hz in blocks of 37 falls one sample short once).
    for (const auto& device : { Device { 48000.0, 512 }, Device { 48000.0, 64 }, Device { 96000.0, 480 },
                                Device { 192000.0, 1024 }, Device { 32000.0, 256 }, Device { 24000.0, 37 },
                                Device { 16000.0, 100 } })
    {
        SCOPED_TRACE (std::to_string (device.rate) + " / " + std::to_string (device.block));
        cmn::ChannelResampler path (1, 44100.0);
        path.prepare (device.rate, device.block);
        ASSERT_TRUE (path.isActive());

        const double frequency = 440.0;
        const int numBlocks = (int) (2.0 * device.rate / device.block);
        const auto x = makeSine ((std::size_t) (numBlocks * device.block), frequency / device.rate);
        std::vector<float> y;
        juce::AudioBuffer<float> block (2, device.block);

        for (int b = 0; b < numBlocks; ++b)
        {
            block.clear();
            block.copyFrom (1, 0, x.data() + b * device.block, device.block);

            int produced = 0;
            const float* work = path.processIn (block, produced);
            path.processOut (work, produced, block);

            ASSERT_EQ (path.getOutOfBaseResampler().outputCount, 0u) << "block " << b << " fell short";
            y.insert (y.end(), block.getReadPointer (1), block.getReadPointer (1) + device.block);
        }

        const std::size_t skip = (std::size_t) device.rate / 10;
        const auto fit = dsptest::fitSine (y.data() + skip, y.size() - skip, frequency / device.rate);
        EXPECT_NEAR (toDb (fit.amplitude / 0.5), 0.0, 0.02);
        EXPECT_LT (fit.residualRms / 0.5, 1e-3);
    }
}
