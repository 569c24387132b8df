#include <gtest/gtest.h>

#include "DspTestUtils.h"
#include "dsp/Fft2StageConvolver.h"

#include <thread>

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace fft2_stage_convolver_tests
{
    std::vector<float> runInRandomCalls (cmn::Fft2StageConvolverBase& convolver, const std::vector<float>& x,
                                         std::size_t maxCall, std::uint32_t seed)
    {
        std::mt19937 rng (seed);
        std::uniform_int_distribution<std::size_t> callSize (1, maxCall);
        std::vector<float> y (x.size());

        for (std::size_t done = 0; done < x.size();)
        {
            const auto n = std::min (callSize (rng), x.size() - done);
            convolver.process (x.data() + done, y.data() + done, n);
            done += n;
        }

        return y;
    }

    // The same tests run on the base (long tail in the caller's thread) and on the threaded convolver.
    template <typename Convolver>
    class TwoStageConvolver : public ::testing::Test {};

    using ConvolverTypes = ::testing::Types<cmn::Fft2StageConvolverBase, cmn::Fft2StageConvolver>;
    TYPED_TEST_SUITE (TwoStageConvolver, ConvolverTypes);
}
using namespace fft2_stage_convolver_tests;

//==============================================================================
TYPED_TEST (TwoStageConvolver, EqualsTheDirectConvolutionAtEverySectionBoundary)
{
    constexpr std::size_t H = 16, T = 128;
    const auto x = dsptest::makeNoise (12 * T, 21);

    for (const std::size_t length : { (std::size_t) 1, T, T + 1, 2 * T, 2 * T + 1, 5 * T + 17 })
    {
        SCOPED_TRACE (length);
        const auto h = dsptest::makeNoise (length, (unsigned) length, 0.5f);
        const auto expected = dsptest::convolve (x, h, x.size());

        for (const std::size_t maxCall : { (std::size_t) 1, H + 3, 3 * T })
        {
            TypeParam convolver;
            ASSERT_TRUE (convolver.init (H, T, h.data(), h.size()));
            const auto y = runInRandomCalls (convolver, x, maxCall, (unsigned) (length + maxCall));

            for (std::size_t t = 0; t < y.size(); ++t)
                ASSERT_NEAR (y[t], expected[t], 1e-4) << "calls up to " << maxCall << ", sample " << t;
        }
    }
}

TYPED_TEST (TwoStageConvolver, UsesOnlyTheSectionsTheImpulseReaches)
{
    struct Case { std::size_t length; bool firstTail, longTail; };

    for (const auto& c : { Case { 128, false, false }, Case { 129, true, false }, Case { 256, true, false },
                           Case { 257, true, true } })
    {
        const auto h = dsptest::makeNoise (c.length, 3, 0.5f);
        TypeParam convolver;
        ASSERT_TRUE (convolver.init (16, 128, h.data(), h.size()));
        EXPECT_EQ (convolver.hasFirstTail(), c.firstTail) << c.length;
        EXPECT_EQ (convolver.hasLongTail(), c.longTail) << c.length;
    }
}

TYPED_TEST (TwoStageConvolver, OrdersAndRoundsTheBlockSizes)
{
    const auto h = dsptest::makeNoise (5000, 4);

    TypeParam a, b, c;
    ASSERT_TRUE (a.init (512, 64, h.data(), h.size()));
    ASSERT_TRUE (b.init (64, 512, h.data(), h.size()));
    ASSERT_TRUE (c.init (50, 300, h.data(), h.size()));

    for (auto* convolver : { &a, &b, &c })
    {
        EXPECT_EQ (convolver->getHeadBlockSize(), 64u);
        EXPECT_EQ (convolver->getTailBlockSize(), 512u);
    }

    const auto x = dsptest::makeNoise (3000, 5);
    const auto ya = runInRandomCalls (a, x, 100, 1);
    const auto yb = runInRandomCalls (b, x, 100, 1);
    EXPECT_EQ (ya, yb);

    const std::vector<float> unit { 1.0f };
    EXPECT_FALSE (a.init (0, 64, unit.data(), 1));
    EXPECT_FALSE (a.init (64, 0, unit.data(), 1));
}

TYPED_TEST (TwoStageConvolver, AnInaudibleImpulseGivesSilence)
{
    const std::vector<float> h (1000, -5e-7f);
    const auto x = dsptest::makeNoise (600, 6);
    std::vector<float> y (x.size(), 1.0f);

    TypeParam convolver;
    EXPECT_TRUE (convolver.init (16, 128, h.data(), h.size()));
    convolver.process (x.data(), y.data(), y.size());

    for (const auto v : y)
        ASSERT_EQ (v, 0.0f);
}

TYPED_TEST (TwoStageConvolver, ProcessingAllocatesNothing)
{
    if (! dsptest::AllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations are counted in sanitizer builds";

    const auto h = dsptest::makeNoise (3000, 7);
    const auto x = dsptest::makeNoise (8000, 8);
    std::vector<float> y (x.size());

    TypeParam convolver;
    convolver.init (32, 256, h.data(), h.size());

    const dsptest::AllocationCounter counter;

    for (std::size_t done = 0; done < x.size(); done += 77)
        convolver.process (x.data() + done, y.data() + done, std::min<std::size_t> (77, x.size() - done));

    EXPECT_EQ (counter.getCount(), 0);
}

//==============================================================================
TEST (Fft2StageConvolver, TenSecondsThroughARoomLengthImpulseEqualTheDirectConvolution)
{
    constexpr double rate = 48000.0;
    constexpr std::size_t head = 64, tail = 4096;
    const auto x = dsptest::makeNoise ((std::size_t) (10.0 * rate), 31);
    auto h = dsptest::makeNoise ((std::size_t) (2.5 * rate), 32);

    // A decaying random impulse, as a room gives; the level keeps the output near unity.
    for (std::size_t i = 0; i < h.size(); ++i)
        h[i] *= (float) (0.02 * std::exp (-3.0 * (double) i / (double) h.size()));

    h[0] = 0.9f;

    cmn::Fft2StageConvolver convolver;
    ASSERT_TRUE (convolver.init (head, tail, h.data(), h.size()));
    ASSERT_TRUE (convolver.hasLongTail());

    const auto y = runInRandomCalls (convolver, x, 512, 33);

    // No latency: the very first output sample is x[0] h[0].
    EXPECT_NEAR (y[0], x[0] * h[0], 1e-6);

    // The reference is the direct double-precision sum. Checked: every sample of the first three
    // tail blocks (where each section starts to contribute), every sample around a stretch of
    // later tail-block boundaries, and a random spread over the whole run.
    std::vector<std::size_t> checked;

    for (std::size_t t = 0; t < 3 * tail + head; ++t)
        checked.push_back (t);

    for (std::size_t block = 20; block < x.size() / tail; block += 23)
        for (std::size_t t = block * tail - 40; t < block * tail + 40; ++t)
            checked.push_back (t);

    std::mt19937 rng (34);

    for (int i = 0; i < 1500; ++i)
        checked.push_back (std::uniform_int_distribution<std::size_t> (0, x.size() - 1) (rng));

    double worst = 0.0;

    for (const auto t : checked)
        worst = std::max (worst, std::abs ((double) y[t] - dsptest::convolveAt (x, h, t)));

    EXPECT_LT (worst, 1e-4);
}

TEST (Fft2StageConvolver, DeletingWhileTheTailIsComputingWaitsForIt)
{
    const auto h = dsptest::makeNoise (48000, 41);
    const auto x = dsptest::makeNoise (2 * 8192, 42);
    std::vector<float> y (x.size());

    for (int round = 0; round < 20; ++round)
    {
        auto convolver = std::make_unique<cmn::Fft2StageConvolver>();
        convolver->init (256, 8192, h.data(), h.size());

        // The second complete tail block hands a long-tail computation to the background thread.
        convolver->process (x.data(), y.data(), x.size());
        convolver.reset();
    }

    SUCCEED();
}

TEST (Fft2StageConvolver, ANewImpulseIsPreparedAwayFromTheAudioThreadAndSwappedIn)
{
    // The owner's pattern: build and initialise a convolver on another thread, then hand it over.
    const auto h1 = dsptest::makeNoise (3000, 51, 0.3f);
    const auto h2 = dsptest::makeNoise (5000, 52, 0.3f);
    const auto x = dsptest::makeNoise (4000, 53);

    auto active = std::make_unique<cmn::Fft2StageConvolver>();
    active->init (64, 512, h1.data(), h1.size());

    std::unique_ptr<cmn::Fft2StageConvolver> prepared;
    std::thread preparation ([&]
    {
        prepared = std::make_unique<cmn::Fft2StageConvolver>();
        prepared->init (64, 512, h2.data(), h2.size());
    });

    std::vector<float> y (x.size());
    active->process (x.data(), y.data(), 1000);
    preparation.join();

    const dsptest::AllocationCounter counter;
    std::swap (active, prepared);
    active->process (x.data(), y.data(), x.size());

    if (dsptest::AllocationCounter::isAvailable())
    {
        EXPECT_EQ (counter.getCount(), 0);
    }

    const auto expected = dsptest::convolve (x, h2, x.size());

    for (std::size_t t = 0; t < x.size(); ++t)
        ASSERT_NEAR (y[t], expected[t], 1e-4);
}
