#include "dsp/FilterCompressor.h"
#include "DspTestHelpers.h"

#include <gtest/gtest.h>

using namespace pvl::test::dsp;
using CP = cmn::FilterCompressor::Parameter;

namespace
{
    double toDb (double g) { return 20.0 * std::log10 (g); }

    void configure (cmn::FilterCompressor& c, int thresholdDb, int ratio, int levelDb, int knee, int makeUp)
    {
        c.setParameter (CP::threshold, thresholdDb);
        c.setParameter (CP::ratio, ratio);
        c.setParameter (CP::level, levelDb);
        c.setParameter (CP::knee, knee);
        c.setParameter (CP::autoMakeUp, makeUp);
    }

    // Runs a constant level long enough for the envelope to settle; answers output / input.
    double steadyGain (cmn::FilterCompressor& c, float level, int seconds = 1)
    {
        std::vector<float> block (480, level);
        for (int i = 0; i < seconds * 100; ++i)
        {
            std::fill (block.begin(), block.end(), level);
            c.processSamples (block.data(), nullptr, block.data(), nullptr, 480);
        }
        return block.back() / level;
    }
}

TEST (FilterCompressor, StartsOnPresetTwo)
{
    cmn::FilterCompressor c (48000, 256);
    EXPECT_EQ (c.getPresetIndex(), 2);
    const int expected[] = { -24, 8, -12, 20, 35, 1, 30, 0, 0 };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (c.getParameter (i), expected[i]) << i;
    EXPECT_EQ (c.getParameter (9), 0);
}

TEST (FilterCompressor, StaticCurveFollowsThresholdRatioKneeAndMakeUp)
{
    cmn::FilterCompressor c (48000, 256);

    // Hard knee, ratio 2 at -20 dB, no make-up: -10 dB in gives -15 dB out, plus the level.
    struct Case { int level; float inDb; double gainDb; };
    const Case hard[] = { { 0, -10, -5 }, { 0, -30, 0 }, { 0, 0, -10 }, { -6, -10, -11 }, { 3, -20, 3 } };
    for (const auto& k : hard)
    {
        configure (c, -20, 2, k.level, 0, 0);
        EXPECT_NEAR (toDb (c.getGainForLevel (k.inDb)), k.gainDb, 1e-3) << k.inDb << " dB at level " << k.level;
    }

    // With make-up, a full-scale level comes out at the level setting, whatever the curve.
    for (int knee : { 0, 30, 100 })
        for (int ratio : { 2, 4, 15 })
        {
            configure (c, -24, ratio, -6, knee, 1);
            EXPECT_NEAR (toDb (c.getGainForLevel (0.0f)), -6.0, 1e-3) << "knee " << knee << " ratio " << ratio;
        }

    // The soft knee joins both lines without a step, and the output level never falls as the input rises.
    configure (c, -30, 8, 0, 50, 0);
    double previousOut = -60 + toDb (c.getGainForLevel (-60));
    for (float dB = -59.95f; dB <= 0; dB += 0.05f)
    {
        const double out = dB + toDb (c.getGainForLevel (dB));
        EXPECT_GE (out, previousOut - 1e-4) << dB;
        EXPECT_LT (out - previousOut, 0.06) << dB;
        previousOut = out;
    }
}

TEST (FilterCompressor, RatiosOfOneOrLessDoNotCompress)
{
    cmn::FilterCompressor c (48000, 256);
    for (int ratio : { 1, 0, -3 })
    {
        configure (c, -40, ratio, -6, 30, 1);
        EXPECT_NEAR (toDb (c.getGainForLevel (-3.0f)), -6.0, 1e-3);
        EXPECT_NEAR (steadyGain (c, 0.7f), std::pow (10.0, -6.0 / 20.0), 1e-4);
    }
}

TEST (FilterCompressor, SteadyLevelsSettleOnTheCurve)
{
    cmn::FilterCompressor c (48000, 256);
    configure (c, -20, 2, 0, 0, 0);
    EXPECT_NEAR (toDb (steadyGain (c, std::pow (10.0f, -10.0f / 20.0f))), -5.0, 0.05);

    // Preset 2, a level below its threshold: only the output gain (-12 dB plus make-up).
    cmn::FilterCompressor quiet (48000, 256);
    const double outputGain = quiet.getOutputGain();
    EXPECT_NEAR (toDb (outputGain), -12.0 + 24.0 - (30.0 / 100.1 * 24.0) / 3.0 + (-24.0 + 30.0 / 100.1 * 24.0) / 8.0, 1e-3);

    std::vector<float> sine (48000), original;
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.01f * (float) std::sin (2 * pi * 440 * (double) i / 48000);
    original = sine;
    quiet.processSamples (sine.data(), nullptr, sine.data(), nullptr, (int) sine.size());
    for (size_t i = 0; i < sine.size(); i += 97)
        EXPECT_NEAR (sine[i], original[i] * outputGain, 1e-6);
}

TEST (FilterCompressor, AttackZeroFollowsAStepAtOnceAndReleaseIsGradual)
{
    cmn::FilterCompressor c (48000, 256);
    configure (c, -20, 4, 0, 0, 0);
    c.setParameter (CP::attack, 0);
    c.setParameter (CP::release, 100);

    std::vector<float> step (64, 0.0f);
    std::fill (step.begin() + 10, step.end(), 0.5f);
    c.processSamples (step.data(), nullptr, step.data(), nullptr, 64);

    // From the second loud sample on, the applied gain is the curve's gain for the step level.
    const float expected = c.getGainForLevel (20.0f * std::log10 (0.5f));
    EXPECT_NEAR (step[11] / 0.5f, expected, 1e-5);
    EXPECT_NEAR (step[63] / 0.5f, expected, 1e-5);

    // After the step the envelope falls over the release time, so the gain recovers slowly.
    std::vector<float> soft (4800, 0.05f);
    c.processSamples (soft.data(), nullptr, soft.data(), nullptr, 4800);
    const float early = soft[10] / 0.05f, later = soft[4799] / 0.05f;
    EXPECT_LT (early, later);
    EXPECT_LT (early, 0.8f);
}

TEST (FilterCompressor, PeakModeNeverExceedsTheClipLevel)
{
    cmn::FilterCompressor c (48000, 256);
    c.setPreset (3);
    ASSERT_EQ (c.getParameter (CP::peakMode), 1);
    c.setParameter (CP::level, 12);

    auto left = makeNoise (48000, 4.0f, 11), right = makeNoise (48000, 4.0f, 12);
    c.processSamples (left.data(), right.data(), left.data(), right.data(), 48000);
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_LE (std::abs (left[i]), 0.999f);
        ASSERT_LE (std::abs (right[i]), 0.999f);
    }
}

TEST (FilterCompressor, LinkedDetectionCompressesBothSidesIndependentDoesNot)
{
    for (int independent : { 0, 1 })
    {
        cmn::FilterCompressor c (48000, 480);
        configure (c, -30, 10, 0, 0, 0);
        c.setParameter (CP::independent, independent);

        std::vector<float> quiet (480), loud (480);
        for (int b = 0; b < 50; ++b)
        {
            std::fill (quiet.begin(), quiet.end(), 0.01f);
            std::fill (loud.begin(), loud.end(), 0.9f);
            c.processSamples (quiet.data(), loud.data(), quiet.data(), loud.data(), 480);
        }

        if (independent != 0)
            EXPECT_FLOAT_EQ (quiet.back(), 0.01f);
        else
            EXPECT_LT (quiet.back(), 0.005f);

        EXPECT_LT (loud.back(), 0.3f);
    }

    // A mono call touches the left channel only.
    cmn::FilterCompressor mono (48000, 4);
    float left[4] = { 0.5f, 0.5f, 0.5f, 0.5f };
    mono.processSamples (left, nullptr, left, nullptr, 4);
    EXPECT_NE (left[3], 0.5f);
}

TEST (FilterCompressor, SilenceAfterSignalIsExactZeroWithoutSlowdown)
{
    for (int preset = 0; preset < cmn::FilterCompressor::numPresets; ++preset)
    {
        cmn::FilterCompressor c (48000, 256);
        c.setPreset (preset);
        const auto report = checkDecayToSilence ([&] (float* x, int n) { c.processSamples (x, nullptr, x, nullptr, n); }, 4800);
        EXPECT_EQ (report.samplesToSilence, 48000) << preset; // silence in is silence out at once
        EXPECT_LT (report.silenceToSignalTimeRatio, 4.0);
    }
}
