#include "dsp/FilterNoiseGate.h"
#include "dsp/FilterSection.h"
#include "DspTestHelpers.h"

#include <gtest/gtest.h>

using namespace pvl::test::dsp;
using GP = cmn::FilterNoiseGate::Parameter;

TEST (FilterNoiseGate, StartsOnPresetZero)
{
    cmn::FilterNoiseGate g (44100, 256);
    EXPECT_EQ (g.getPresetIndex(), 0);
    const int expected[] = { -50, 20, 50, 50, 3134, 76, 0 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (g.getParameter (i), expected[i]);
    EXPECT_EQ (g.getParameter (7), 0);
}

TEST (FilterNoiseGate, OpenGateSettlesJustBelowOneAndIsBandLimited)
{
    // Preset 0 (shape 20): the open gain is 1 - e^-c with c = 10^(20/40); the band filters are
    // a 3134 Hz low-pass and a 76 Hz high-pass of q 1.
    const double fs = 44100;
    const double c = std::pow (10.0, 20.0 / 40.0);
    const double openGain = 1.0 - std::exp (-c);

    cmn::FilterSection lp, hp;
    cmn::initFilterSection (lp, (float) fs, cmn::LowPass, 3134, 1, 0);
    cmn::initFilterSection (hp, (float) fs, cmn::HighPass, 76, 1, 0);

    for (double probe : { 30.0, 500.0, 1000.0, 9000.0 })
    {
        cmn::FilterNoiseGate g ((float) fs, 256);
        const double measured = measureSineGain ([&] (float* x, int n) { g.processSamples (x, nullptr, x, nullptr, n); }, probe, fs, 0.5, 2.0);
        const double w = 2 * pi * probe / fs;
        const double band = sectionMagnitude (lp.b0, lp.b1, lp.b2, lp.a1, lp.a2, w)
                          * sectionMagnitude (hp.b0, hp.b1, hp.b2, hp.a1, hp.a2, w);
        EXPECT_NEAR (measured, band * openGain, 0.01 * band * openGain + 1e-4) << probe;
        EXPECT_NEAR (g.getGain(), openGain, 0.01);
    }

    // The output gain is in sixths of a dB.
    cmn::FilterNoiseGate louder ((float) fs, 256);
    louder.setParameter (GP::outputGainSixths, 60);
    const double boosted = measureSineGain ([&] (float* x, int n) { louder.processSamples (x, nullptr, x, nullptr, n); }, 1000, fs, 0.5, 2.0);
    cmn::FilterNoiseGate plain ((float) fs, 256);
    const double unity = measureSineGain ([&] (float* x, int n) { plain.processSamples (x, nullptr, x, nullptr, n); }, 1000, fs, 0.5, 2.0);
    EXPECT_NEAR (20 * std::log10 (boosted / unity), 10.0, 0.05);
}

TEST (FilterNoiseGate, GainFollowsAnExponentialCurveBelowTheThreshold)
{
    // A steady level well below the threshold: the envelope settles at that level and the gain at
    // (e^(c * level / threshold) - 1) * e^-c. Wide band filters keep DC-free tones out of the way.
    const float fs = 48000;
    for (int shape : { 0, 20, 40 })
    {
        cmn::FilterNoiseGate g (fs, 480);
        g.setParameter (GP::threshold, -20);
        g.setParameter (GP::shape, shape);
        g.setParameter (GP::lowPass, 22000);
        g.setParameter (GP::highPass, 20);

        const double level = 0.05;  // half the threshold of 0.1, as a square wave so that |x| is steady
        std::vector<float> block (480);
        for (int b = 0; b < 400; ++b)
        {
            for (int i = 0; i < 480; ++i)
                block[(size_t) i] = (i / 24) % 2 == 0 ? (float) level : (float) -level;
            g.processSamples (block.data(), nullptr, block.data(), nullptr, 480);
        }

        const double c = std::pow (10.0, shape / 40.0);
        const double expected = (std::exp (c * level / 0.1) - 1.0) * std::exp (-c);
        EXPECT_NEAR (g.getGain(), expected, 0.03 * expected) << shape;
    }
}

TEST (FilterNoiseGate, MonoDetectsOnTheLeftAloneStereoOnBoth)
{
    const float fs = 48000;
    cmn::FilterNoiseGate stereo (fs, 480), mono (fs, 480);
    for (auto* g : { &stereo, &mono })
        g->setParameter (GP::threshold, -20);

    std::vector<float> l (480), r (480);
    for (int b = 0; b < 100; ++b)
    {
        for (int i = 0; i < 480; ++i)
        {
            l[(size_t) i] = 0.0f;
            r[(size_t) i] = 0.5f * (float) std::sin (2 * pi * 1000 * i / fs);
        }
        stereo.processSamples (l.data(), r.data(), l.data(), r.data(), 480);
        std::fill (l.begin(), l.end(), 0.0f);
        mono.processSamples (l.data(), nullptr, l.data(), nullptr, 480);
    }

    EXPECT_GT (stereo.getGain(), 0.5f);     // the loud right side opens the shared gate
    EXPECT_EQ (mono.getGain(), 0.0f);       // the silent left side alone keeps it shut
}

TEST (FilterNoiseGate, SilenceAfterSignalDecaysToExactZero)
{
    for (int preset = 0; preset < cmn::FilterNoiseGate::numPresets; ++preset)
    {
        cmn::FilterNoiseGate g (48000, 256);
        g.setPreset (preset);
        std::vector<float> right (256);
        const auto report = checkDecayToSilence ([&] (float* x, int n)
        {
            std::copy (x, x + n, right.begin());
            g.processSamples (x, right.data(), x, right.data(), n);
        }, 96000);
        EXPECT_GE (report.samplesToSilence, 0) << preset;
        EXPECT_FALSE (report.subnormalOutput);
        EXPECT_LT (report.silenceToSignalTimeRatio, 4.0);

        // Left alone in silence the gate keeps closing toward zero gain.
        std::vector<float> silence (96000, 0.0f);
        g.processSamples (silence.data(), nullptr, silence.data(), nullptr, 96000);
        EXPECT_EQ (g.getGain(), 0.0f);
    }
}
