#include "dsp/WaveShaper.h"
#include "DspTestHelpers.h"

#include <gtest/gtest.h>

using namespace pvl::test::dsp;
using Amount = cmn::WaveShaper::Amount;

namespace
{
    Amount steadyAmount (float value)
    {
        Amount a;
        a.reset (100);
        a.setCurrentAndTargetValue (value);
        return a;
    }

    // The steady output of the shaper for a constant input, once the converters have settled.
    float steadyOutput (int shape, float amountValue, float x, int index = 1)
    {
        cmn::WaveShaper shaper (48000, index);
        auto amount = steadyAmount (amountValue);
        std::vector<float> block (256);
        for (int b = 0; b < 4; ++b)
        {
            std::fill (block.begin(), block.end(), x);
            shaper.process (block.data(), 256, shape, amount, true);
        }
        return block.back();
    }
}

TEST (WaveShaper, OversamplingFactorsAndStartingState)
{
    const int expected[] = { 1, 2, 4, 8, 12 };
    for (int index = 0; index <= cmn::WaveShaper::maxOversamplingIndex; ++index)
    {
        cmn::WaveShaper shaper (44100, index);
        EXPECT_EQ (shaper.getOversamplingFactor(), expected[index]);
        EXPECT_FLOAT_EQ (shaper.getThreshold(), 0.25f);
        EXPECT_FLOAT_EQ (shaper.getReleaseFactor(), 0.25f);
        EXPECT_EQ (shaper.getEnvelope(), 0.0f);
    }

    EXPECT_NEAR (cmn::WaveShaper::driveFigure (0.0f), 0.00004f, 1e-6f);
    EXPECT_NEAR (cmn::WaveShaper::driveFigure (1.0f), 0.98168f, 1e-5f);
}

TEST (WaveShaper, OutOfRangeShapesOnlyPassTheConverters)
{
    // A 1 kHz sine through the converters alone keeps its level, at every factor.
    for (int index = 0; index <= cmn::WaveShaper::maxOversamplingIndex; ++index)
        for (int shape : { -1, 30, 99 })
        {
            cmn::WaveShaper shaper (48000, index);
            auto amount = steadyAmount (0.5f);
            const double gain = measureSineGain ([&] (float* x, int n) { shaper.process (x, n, shape, amount, true); }, 1000, 48000, 0.5, 0.5);
            EXPECT_NEAR (gain, 1.0, 0.01) << "index " << index << " shape " << shape;
        }
}

TEST (WaveShaper, TheFirstBlockIsShapedWhole)
{
    // Curve 2 at full amount folds 0.5 to 0: no sample of the caller's input may survive, not
    // even in the tail of the very first block, where a sinc converter holds back its start.
    // (Only the up-converter's short rise from the silence before leaves a trace.)
    for (int index = 0; index <= cmn::WaveShaper::maxOversamplingIndex; ++index)
    {
        cmn::WaveShaper shaper (48000, index);
        auto amount = steadyAmount (1.0f);
        std::vector<float> block (64, 0.5f);
        shaper.process (block.data(), 64, 2, amount, true);
        for (float v : block)
            ASSERT_LT (std::abs (v), 0.1f) << "index " << index;
    }
}

TEST (WaveShaper, StaticCurvesHaveTheirCharacteristicValues)
{
    struct Case { int shape; float amount; float x; float expected; float tolerance; };
    const float l12 = 32.0f * std::pow (cmn::WaveShaper::driveFigure (1.0f), 3.0f) + 0.0001f;
    const float s22 = std::pow (20.0f, std::pow (cmn::WaveShaper::driveFigure (0.5f), 2.0f)) + 0.5f;
    const float a22 = 1.0f / s22;
    const Case cases[] = {
        { 0,  0.0f, 0.3f,  0.3f,   1e-3f },    // arctangent: nearly the identity at amount 0
        { 6,  0.0f, 0.4f,  0.4f,   1e-3f },    // hard clip at amount 0: y = x inside +-1 ...
        { 6,  0.0f, 1.5f,  1.0f,   1e-3f },    // ... and exactly 1 outside
        { 6,  0.0f, -2.0f, -1.0f,  1e-3f },
        { 2,  1.0f, 0.2f,  0.0f,   1e-6f },    // cubic fold: silence once |u| >= 1
        { 12, 1.0f, 2.0f / l12,  -1.0f, 1e-3f },// parabola: -1 past the golden ratio ...
        { 12, 1.0f, -2.0f / l12, -2.0f, 1e-3f },// ... and -2 at or below -1
        { 9,  1.0f, 0.5f,  0.0f,   1e-6f },    // dead zone swallows small levels at full amount
        { 16, 0.0f, -0.3f, 0.3f,   1e-3f },    // rectifier
        { 16, 1.0f, -0.5f, 1.0f,   1e-3f },
        { 22, 0.5f, a22 + (1.0f - a22) / 3.0f, s22 * (a22 + 4.0f * (1.0f - a22) / 27.0f), 2e-3f }, // its peak
        { 22, 0.5f, 1.0f,  1.0f,   1e-3f },    // back to exactly 1 at full scale
        { 22, 0.5f, 3.0f,  1.0f,   1e-3f },
        { 22, 0.5f, -1.0f, -s22,   2e-3f },    // linear negative side
        { 24, 0.0f, 2.0f,  2.0f,   2e-3f },    // the fixed limiter passes levels below its 3.5 floor
        { 25, 0.5f, -1.0f, -1.0f,  1e-3f },    // biased square law: -1 at or below -b
        { 29, 1.0f, 0.8f,  1.0f,   1e-3f },    // exponential saturation
        { 29, 1.0f, -0.8f, -1.0f,  1e-3f },
        { 28, 0.5f, 0.0f,  0.0f,   0.0f },     // the soft-knee triode rests at exactly 0
        { 14, 0.0f, -0.5f, -0.5f,  1e-3f },    // asymmetric soft clip: linear in its middle
        { 15, 1.0f, -0.9f, -0.6139445f, 1e-3f },
    };

    for (const auto& k : cases)
        EXPECT_NEAR (steadyOutput (k.shape, k.amount, k.x), k.expected, k.tolerance)
            << "shape " << k.shape << " amount " << k.amount << " x " << k.x;
}

TEST (WaveShaper, CurvesAreOddOrAsymmetricAsDesigned)
{
    // The symmetric curves give -f(x) for -x; the asymmetric ones do not.
    for (int shape : { 0, 3, 6, 13, 20, 21, 29 })
        EXPECT_NEAR (steadyOutput (shape, 0.6f, -0.35f), -steadyOutput (shape, 0.6f, 0.35f), 2e-3f) << shape;

    for (int shape : { 1, 7, 8, 22, 25 })
        EXPECT_GT (std::abs (steadyOutput (shape, 0.6f, -0.35f) + steadyOutput (shape, 0.6f, 0.35f)), 0.01f) << shape;
}

TEST (WaveShaper, RampingAmountsAdvanceFactorStepsPerSample)
{
    // Factor 2 and a ramp of 200 steps: the ramp completes after 100 block samples.
    cmn::WaveShaper shaper (48000, 1);
    Amount amount;
    amount.reset (200);
    amount.setCurrentAndTargetValue (0.0f);
    amount.setTargetValue (1.0f);

    std::vector<float> block (99, 0.1f);
    shaper.process (block.data(), 99, 0, amount, true);
    EXPECT_TRUE (amount.isSmoothing());
    shaper.process (block.data(), 1, 0, amount, true);
    EXPECT_FALSE (amount.isSmoothing());
    EXPECT_FLOAT_EQ (amount.getCurrentValue(), 1.0f);

    // Curve 24 and unknown shapes leave a ramp where it is.
    amount.setTargetValue (0.0f);
    for (int shape : { 24, 30 })
    {
        shaper.process (block.data(), 99, shape, amount, true);
        EXPECT_FLOAT_EQ (amount.getCurrentValue(), 1.0f);
    }
    shaper.process (block.data(), 10, 3, amount, true);
    EXPECT_NEAR (amount.getCurrentValue(), 0.9f, 1e-5f);
}

TEST (WaveShaper, LimiterCurvesShareTheirThreshold)
{
    cmn::WaveShaper shaper (48000, 1);
    auto amount = steadyAmount (0.2f);
    std::vector<float> quiet (128, 0.1f);

    shaper.process (quiet.data(), 128, 24, amount, false);
    EXPECT_FLOAT_EQ (shaper.getThreshold(), 3.5f);          // curve 24's floor

    shaper.process (quiet.data(), 128, 23, amount, false);
    EXPECT_FLOAT_EQ (shaper.getThreshold(), 0.5f);          // lowered to the level, raised to curve 23's floor
    EXPECT_FLOAT_EQ (shaper.getReleaseFactor(), 0.05f);

    // A loud block is limited: the output stays near the threshold, far below the driven level.
    std::vector<float> loud (512);
    for (size_t i = 0; i < loud.size(); ++i)
        loud[i] = 0.9f * (float) std::sin (2 * pi * 200 * (double) i / 48000);
    shaper.process (loud.data(), 512, 23, amount, true);
    float peak = 0;
    for (float v : loud)
        peak = std::max (peak, std::abs (v));
    EXPECT_LT (peak, 1.5f);
    EXPECT_GT (peak, 0.4f);

    shaper.process (loud.data(), 512, 19, amount, true);
    EXPECT_GT (shaper.getEnvelope(), 0.0f);
    EXPECT_FLOAT_EQ (shaper.getReleaseFactor(), 1.0f - 0.25f * cmn::WaveShaper::driveFigure (0.2f));

    shaper.reset();
    EXPECT_FLOAT_EQ (shaper.getThreshold(), 0.25f);
    EXPECT_EQ (shaper.getEnvelope(), 0.0f);
}

TEST (WaveShaper, BlocksLargerThanPreparedArePiecedWithoutChangingTheResult)
{
    auto input = makeNoise (3000, 0.8f, 21);
    for (int shape : { 0, 19, 26, 28 })
    {
        cmn::WaveShaper small (48000, 1, 64), large (48000, 1, 4096);
        auto a = steadyAmount (0.7f), b = steadyAmount (0.7f);
        auto x = input, y = input;
        small.process (x.data(), 3000, shape, a, true);
        large.process (y.data(), 3000, shape, b, true);
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR (x[i], y[i], 1e-5f) << "shape " << shape << " at " << i;
    }
}

TEST (WaveShaper, SilenceAfterSignalSettles)
{
    // Every curve maps silence to exact silence, except the biased square laws, whose rest point
    // lies within float rounding of zero, and the triode of curve 27, whose feedback loop settles
    // over seconds into a rounding-level rest. The filters around them remove such offsets.
    for (int shape = 0; shape < cmn::WaveShaper::numShapes; ++shape)
    {
        cmn::WaveShaper shaper (48000, 1);
        auto amount = steadyAmount (0.8f);
        const auto report = checkDecayToSilence ([&] (float* x, int n) { shaper.process (x, n, shape, amount, true); }, 48000);

        if (shape == 25 || shape == 26 || shape == 27)
        {
            std::vector<float> block (4800, 0.0f);
            for (int b = 0; b < 200; ++b)
            {
                std::fill (block.begin(), block.end(), 0.0f);
                shaper.process (block.data(), 4800, shape, amount, true);
            }
            for (float v : block)
                ASSERT_LT (std::abs (v), 2e-5f) << shape;
        }
        else
        {
            EXPECT_GE (report.samplesToSilence, 0) << shape;
        }

        EXPECT_FALSE (report.subnormalOutput) << shape;
        EXPECT_LT (report.silenceToSignalTimeRatio, 4.0) << shape;
    }
}
