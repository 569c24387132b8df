#include <gtest/gtest.h>

#include "DspTestUtils.h"
#include "dsp/PitchCalculator.h"

namespace
{
    constexpr int N = cmn::PitchCalculator::windowSize;

    std::vector<float> makeTone (double frequency, double rate, float amplitude, bool sawtooth, double phase = 0.0)
    {
        std::vector<float> x (N);

        for (int i = 0; i < N; ++i)
        {
            const double cycles = frequency * i / rate + phase;

            x[(size_t) i] = sawtooth ? amplitude * (float) (2.0 * (cycles - std::floor (cycles)) - 1.0)
                                     : amplitude * (float) std::sin (2.0 * M_PI * cycles);
        }

        return x;
    }

    double cents (double measured, double expected)    { return 1200.0 * std::log2 (measured / expected); }
}

TEST (PitchCalculator, FindsGuitarAndBassNotesWithinACent)
{
    struct Case { double frequency; bool sawtooth; };
    const std::vector<Case> cases { { 82.41, false }, { 110.0, false }, { 440.0, false }, { 1318.5, false }, { 110.0, true } };

    for (const double rate : { 44100.0, 48000.0 })
    {
        cmn::PitchCalculator calculator (0.0f, (float) rate);

        for (const auto& c : cases)
        {
            for (const double phase : { 0.0, 0.3, 0.77 })
            {
                SCOPED_TRACE (std::to_string (c.frequency) + (c.sawtooth ? " Hz sawtooth at " : " Hz sine at ")
                              + std::to_string (rate) + ", phase " + std::to_string (phase));
                const auto x = makeTone (c.frequency, rate, 0.1f, c.sawtooth, phase);
                float frequency = 0.0f, level = 0.0f;
                calculator.calculate (x.data(), frequency, level);

                EXPECT_NEAR (cents (frequency, c.frequency), 0.0, 1.0) << frequency << " Hz";
                EXPECT_GT (calculator.getClarity(), 0.9f);
            }
        }
    }
}

TEST (PitchCalculator, SilenceGivesNoPitch)
{
    cmn::PitchCalculator calculator (0.0f, 48000.0f);
    const std::vector<float> silence (N, 0.0f);
    float frequency = 0.0f, level = 0.0f;

    EXPECT_FALSE (calculator.calculate (silence.data(), frequency, level));
    EXPECT_EQ (level, -120.0f);
    EXPECT_EQ (frequency, 48000.0f);   // lag 1: no period found
}

TEST (PitchCalculator, LevelScale)
{
    struct Case { double frequency; float amplitude; float level; };

    // The scale includes the factor 100 and the Hann window: about 65.5 + 40 log10 (amplitude), at most 0.
    for (const auto& c : { Case { 440.0, 0.01f, -14.5f }, Case { 440.0, 0.001f, -54.5f }, Case { 1000.0, 0.5f, 0.0f } })
    {
        cmn::PitchCalculator calculator (0.0f, 48000.0f);
        const auto x = makeTone (c.frequency, 48000.0, c.amplitude, false);
        float frequency = 0.0f, level = 0.0f;
        calculator.calculate (x.data(), frequency, level);
        EXPECT_NEAR (level, c.level, 0.1f) << c.amplitude;
    }
}

TEST (PitchCalculator, AcceptsOnlyClearTonesWellAboveTheQuietestWindow)
{
    cmn::PitchCalculator calculator (0.0f, 48000.0f);
    const auto loud = makeTone (440.0, 48000.0, 0.05f, false);
    float frequency = 0.0f, level = 0.0f;

    // Nothing quiet has been seen yet, so even a clean tone is not trusted.
    EXPECT_FALSE (calculator.calculate (loud.data(), frequency, level));
    EXPECT_GT (level, -10.0f);

    const auto quiet = makeTone (440.0, 48000.0, 0.0005f, false);
    calculator.calculate (quiet.data(), frequency, level);
    EXPECT_LT (calculator.getQuietestLevel(), -60.0f);

    EXPECT_TRUE (calculator.calculate (loud.data(), frequency, level));

    // Too high, and no clear period.
    const auto high = makeTone (5000.0, 48000.0, 0.05f, false);
    EXPECT_FALSE (calculator.calculate (high.data(), frequency, level));

    const auto noise = dsptest::makeNoise (N, 1, 0.05f);
    EXPECT_FALSE (calculator.calculate (noise.data(), frequency, level));
    EXPECT_LE (calculator.getClarity(), 0.6f);
}

TEST (PitchCalculator, CalculatingAllocatesNothing)
{
    if (! dsptest::AllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations are counted in sanitizer builds";

    cmn::PitchCalculator calculator (0.0f, 44100.0f);
    const auto x = makeTone (196.0, 44100.0, 0.2f, true);
    float frequency = 0.0f, level = 0.0f;

    const dsptest::AllocationCounter counter;
    calculator.calculate (x.data(), frequency, level);
    EXPECT_EQ (counter.getCount(), 0);
}
