#include "dsp/EqProcessor.h"
#include "DspTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace pvl::test::dsp;
using Eq = cmn::EqProcessor;

namespace
{
    // The textbook (RBJ cookbook) magnitude of each band type, for an independent reference.
    double cookbook (int type, double fs, double f0, double q, double gain, double probe)
    {
        const double w0 = 2 * pi * f0 / fs, cw = std::cos (w0), sw = std::sin (w0);
        const double alpha = sw / (2 * q), A = std::sqrt (gain);
        double b[3], a[3];

        switch (type)
        {
            case Eq::lowPass:   b[0] = (1 - cw) / 2; b[1] = 1 - cw; b[2] = (1 - cw) / 2; a[0] = 1 + alpha; a[1] = -2 * cw; a[2] = 1 - alpha; break;
            case Eq::highPass:  b[0] = (1 + cw) / 2; b[1] = -(1 + cw); b[2] = (1 + cw) / 2; a[0] = 1 + alpha; a[1] = -2 * cw; a[2] = 1 - alpha; break;
            case Eq::bandPass:  b[0] = alpha; b[1] = 0; b[2] = -alpha; a[0] = 1 + alpha; a[1] = -2 * cw; a[2] = 1 - alpha; break;
            case Eq::notch:     b[0] = 1; b[1] = -2 * cw; b[2] = 1; a[0] = 1 + alpha; a[1] = -2 * cw; a[2] = 1 - alpha; break;
            case Eq::peak:      b[0] = 1 + alpha * A; b[1] = -2 * cw; b[2] = 1 - alpha * A; a[0] = 1 + alpha / A; a[1] = -2 * cw; a[2] = 1 - alpha / A; break;
            case Eq::lowShelf:
            {
                const double t = 2 * std::sqrt (A) * alpha;
                b[0] = A * ((A + 1) - (A - 1) * cw + t); b[1] = 2 * A * ((A - 1) - (A + 1) * cw); b[2] = A * ((A + 1) - (A - 1) * cw - t);
                a[0] = (A + 1) + (A - 1) * cw + t; a[1] = -2 * ((A - 1) + (A + 1) * cw); a[2] = (A + 1) + (A - 1) * cw - t;
                break;
            }
            case Eq::highShelf:
            {
                const double t = 2 * std::sqrt (A) * alpha;
                b[0] = A * ((A + 1) + (A - 1) * cw + t); b[1] = -2 * A * ((A - 1) + (A + 1) * cw); b[2] = A * ((A + 1) + (A - 1) * cw - t);
                a[0] = (A + 1) - (A - 1) * cw + t; a[1] = 2 * ((A - 1) - (A + 1) * cw); a[2] = (A + 1) - (A - 1) * cw - t;
                break;
            }
            default:            return 1.0;    // all-pass
        }

        return cookbookMagnitude (b, a, 2 * pi * probe / fs);
    }

    double measure (Eq& eq, double probe, double fs)
    {
        return measureSineGain ([&] (float* x, int n) { eq.process (x, x, n); }, probe, fs, 0.1, 1.0);
    }
}

TEST (EqProcessor, BandsFollowTheTextbookResponses)
{
    struct Case { int type; double f; double q; float gainDb; };
    const Case cases[] = {
        { Eq::lowPass, 1000, 0.7071, 0 },   { Eq::highPass, 500, 2.0, 0 },   { Eq::bandPass, 2000, 4.0, 0 },
        { Eq::notch, 3000, 1.0, 0 },        { Eq::allPass, 800, 1.0, 0 },     { Eq::lowShelf, 200, 0.7071, 9 },
        { Eq::highShelf, 4000, 0.7071, -6 }, { Eq::peak, 1500, 2.0, 12 },     { Eq::peak, 300, 0.5, -18 },
    };

    for (double fs : { 44100.0, 48000.0 })
        for (const auto& c : cases)
            for (double probe : { 60.0, 700.0, 1500.0, 6000.0 })
            {
                Eq eq;
                eq.setSampleRate (fs);
                eq.addBand (c.type, (float) c.f, (float) c.q, c.gainDb);
                const double expected = cookbook (c.type, fs, c.f, c.q, std::pow (10.0, c.gainDb / 20.0), probe);
                EXPECT_NEAR (measure (eq, probe, fs), expected, 2e-3 * std::max (1.0, expected) + 1e-4)
                    << "type " << c.type << " at " << probe << " Hz, " << fs;
            }
}

TEST (EqProcessor, BandsRunInSeriesAndFollowTheSampleRate)
{
    Eq eq;
    eq.addBand (Eq::peak, 1000, 1.0f, 6);
    eq.addBand (Eq::lowShelf, 100, 0.7071f, -6);
    eq.setSampleRate (96000);
    EXPECT_DOUBLE_EQ (eq.getBand (1)->sampleRate, 96000.0);

    for (double probe : { 50.0, 1000.0 })
    {
        const double expected = cookbook (Eq::peak, 96000, 1000, 1.0, std::pow (10.0, 0.3), probe)
                              * cookbook (Eq::lowShelf, 96000, 100, 0.7071, std::pow (10.0, -0.3), probe);
        EXPECT_NEAR (measure (eq, probe, 96000), expected, 3e-3 * expected);
    }

    const auto* band = eq.getBand (0);
    EXPECT_EQ (band->response[3], 1.0);
    EXPECT_FLOAT_EQ ((float) band->response[0], band->coefficients.coefficients[0]);
}

TEST (EqProcessor, PassesUnchangedWhenInactiveEmptyOrFlat)
{
    const auto input = makeNoise (512, 0.5f, 4);

    Eq empty;
    std::vector<float> out (512);
    empty.process (input.data(), out.data(), 512);
    EXPECT_EQ (out, input);

    Eq inactive;
    inactive.addBand (Eq::peak, 1000, 1, 12);
    inactive.setActive (false);
    inactive.process (input.data(), out.data(), 512);
    EXPECT_EQ (out, input);

    // Flat shelves and peaks leave the signal as it is; the overall gain value never scales it.
    for (int type : { Eq::lowShelf, Eq::highShelf, Eq::peak })
    {
        Eq flat;
        flat.setGain (4.0f);
        flat.addBand (type, 1000, 0.7071f, 0);
        flat.process (input.data(), out.data(), 512);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR (out[i], input[i], 1e-6f) << type;
        EXPECT_FLOAT_EQ (flat.getAppliedGain(), 4.0f);
    }
}

TEST (EqProcessor, SilentBandsAndUnknownTypes)
{
    // -100 dB or below is a gain of exactly 0, and such a band still yields finite samples.
    for (int type : { Eq::lowShelf, Eq::highShelf, Eq::peak })
    {
        Eq eq;
        eq.addBand (type, 1000, 1, -120);
        EXPECT_EQ (eq.getBand (0)->gain, 0.0);
        auto x = makeNoise (1024, 0.5f, 5);
        eq.process (x.data(), x.data(), 1024);
        EXPECT_TRUE (std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); }));
    }

    // Type numbers outside 1..8 run the all-pass.
    const auto input = makeNoise (512, 0.5f, 6);
    Eq reference;
    reference.addBand (Eq::allPass, 700, 1, 0);
    auto expected = input;
    reference.process (expected.data(), expected.data(), 512);

    for (int type : { 0, 9 })
    {
        Eq eq;
        eq.addBand (type, 700, 1, 0);
        auto x = input;
        eq.process (x.data(), x.data(), 512);
        EXPECT_EQ (x, expected) << type;
    }
}

TEST (EqProcessor, ResetBandsBuildsTheDefaultLayouts)
{
    Eq ten;
    for (int i = 0; i < 10; ++i)
        ten.addBand (Eq::lowPass, 100, 1, 0);
    ten.setGain (2.0f);
    ten.resetBands();

    const double centres[] = { 30, 60, 120, 240, 480, 945, 1875, 3750, 7500, 15000 };
    ASSERT_EQ (ten.getNumBands(), 10);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_DOUBLE_EQ (ten.getBand (i)->frequency, centres[i]);
        EXPECT_EQ (ten.getBand (i)->type, Eq::peak);
        EXPECT_DOUBLE_EQ (ten.getBand (i)->q, 0.7071);
    }
    EXPECT_FLOAT_EQ (ten.getMinFrequency(), 20.0f);
    EXPECT_FLOAT_EQ (ten.getMaxFrequency(), 20000.0f);
    EXPECT_FLOAT_EQ (ten.getGain(), 1.0f);

    Eq six;
    for (int i = 0; i < 6; ++i)
        six.addBand (Eq::peak, 100, 1, 0);
    six.resetBands();
    EXPECT_DOUBLE_EQ (six.getBand (5)->highEdge, 17840.0);
    EXPECT_FLOAT_EQ (six.getMaxFrequency(), 17840.0f);

    Eq three;
    for (int i = 0; i < 3; ++i)
        three.addBand (Eq::peak, 100, 1, 0);
    three.resetBands();
    ASSERT_EQ (three.getNumBands(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ (three.getBand (i)->frequency, 6030.0);

    Eq none;
    none.resetBands();
    EXPECT_EQ (none.getNumBands(), 0);
    EXPECT_FLOAT_EQ (none.getMinFrequency(), 20.0f);
}

TEST (EqProcessor, RebuildingWhileAudioRunsIsSafe)
{
    Eq eq;
    for (int i = 0; i < 10; ++i)
        eq.addBand (Eq::peak, 100.0f * (float) (i + 1), 1, 3);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        auto block = makeNoise (256, 0.5f, 7);
        while (! stop.load())
        {
            eq.process (block.data(), block.data(), 256);
            for (float& v : block)
                v = std::isfinite (v) ? v * 0.5f + 0.1f : 1000.0f;
            ++blocks;
        }
        EXPECT_TRUE (std::all_of (block.begin(), block.end(), [] (float v) { return v < 100.0f; }));
    });

    for (int i = 0; i < 200; ++i)
    {
        eq.resetBands();
        if (i % 10 == 0)
            eq.addBand (Eq::lowShelf, 200, 0.7f, -3);
        eq.setSampleRate (i % 2 == 0 ? 48000.0 : 44100.0);
    }

    while (blocks.load() < 50)
        std::this_thread::yield();
    stop = true;
    audio.join();
}

TEST (EqProcessor, SilenceAfterSignalDecaysToExactZero)
{
    Eq eq;
    eq.setSampleRate (48000);
    eq.addBand (Eq::peak, 30, 4, 12);
    eq.addBand (Eq::lowShelf, 80, 0.7071f, 9);
    eq.addBand (Eq::highPass, 20, 0.7071f, 0);
    eq.addBand (Eq::notch, 5000, 2, 0);
    const auto report = checkDecayToSilence ([&] (float* x, int n) { eq.process (x, x, n); }, 5 * 48000);
    EXPECT_GE (report.samplesToSilence, 0);
    EXPECT_FALSE (report.subnormalOutput);
    EXPECT_LT (report.silenceToSignalTimeRatio, 4.0);
}
