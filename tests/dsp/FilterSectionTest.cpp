#include "dsp/FastSine.h"
#include "dsp/FilterSection.h"
#include "DspTestHelpers.h"

#include <gtest/gtest.h>

using namespace pvl::test::dsp;

namespace
{
    double magnitudeOf (const cmn::FilterSection& s, double hz)
    {
        const double w = 2.0 * pi * hz / s.sampleRate;
        return std::pow (sectionMagnitude (s.b0, s.b1, s.b2, s.a1, s.a2, w), s.order + 1);
    }

    cmn::FilterSection makeSection (float sampleRate, int type, float frequency, float q, int order = 0, float gain = 1.0f)
    {
        cmn::FilterSection s;
        cmn::initFilterSection (s, sampleRate, type, frequency, q, static_cast<std::uint8_t> (order));

        if (gain != 1.0f)
        {
            s.gain = gain;
            cmn::computeFilterCoefficients (s);
        }

        cmn::resetFilterSection (s); // drop the fade-in an above-limit start would begin with
        cmn::updateFilterFrequency (s, frequency); // a running section: the next move may fade
        return s;
    }
}

//==============================================================================
// Each type's defining point, from the textbook responses: low- and high-pass reach q at the
// corner, the band-pass sqrt(q + 1), the notch zero, the peak A^2 at its centre, the shelves A^2
// on their shelf side and 1 on the other.
TEST (FilterSection, EachTypeHasItsTextbookResponseAtItsDefiningFrequency)
{
    struct Case { int type; float f; float q; float gain; double probeHz; double expected; };
    const double fs = 48000.0;
    const Case cases[] = {
        { cmn::LowPass,          1000, 0.7071f, 1, 1000,   0.7071 },
        { cmn::LowPass,          1000, 4.0f,    1, 1000,   4.0 },
        { cmn::LowPass,          1000, 0.7071f, 1, 0,      1.0 },
        { cmn::HighPass,         2000, 2.0f,    1, 2000,   2.0 },
        { cmn::HighPass,         2000, 0.7071f, 1, fs / 2, 1.0 },
        { cmn::BandPass,         500,  3.0f,    1, 500,    2.0 },
        { cmn::Notch,            3000, 1.0f,    1, 3000,   0.0 },
        { cmn::Notch,            3000, 1.0f,    1, 0,      1.0 },
        { cmn::Peak,             800,  1.0f,    2, 800,    4.0 },
        { cmn::Peak,             800,  1.0f,    0.5f, 800, 0.25 },
        { cmn::LowShelf,         300,  1.0f,    2, 0,      4.0 },
        { cmn::LowShelf,         300,  1.0f,    2, fs / 2, 1.0 },
        { cmn::HighShelf,        5000, 1.0f,    0.5f, fs / 2, 0.25 },
        { cmn::HighShelf,        5000, 1.0f,    0.5f, 0,   1.0 },
        { cmn::OnePoleLowPass,   100,  1.0f,    1, 0,      1.0 },
        { cmn::OnePoleHighPass,  100,  1.0f,    1, 0,      0.0 },
        { cmn::OnePoleHighPass,  100,  1.0f,    1, fs / 2, 1.0 },
    };

    for (const auto& c : cases)
    {
        const auto s = makeSection ((float) fs, c.type, c.f, c.q, 0, c.gain);
        EXPECT_NEAR (magnitudeOf (s, c.probeHz), c.expected, 2e-3 * std::max (1.0, c.expected))
            << "type " << c.type << " at " << c.probeHz << " Hz";
    }

    // The one-pole low-pass: b0 = 1 - D, a1 = D with D = exp (-w).
    const auto onePole = makeSection ((float) fs, cmn::OnePoleLowPass, 1000, 1);
    const double D = std::exp (-2.0 * pi * 1000 / fs);
    EXPECT_NEAR (magnitudeOf (onePole, 3000),
                 (1 - D) / std::abs (1.0 - D * std::polar (1.0, -2.0 * pi * 3000 / fs)), 1e-5);
}

TEST (FilterSection, ProcessingFollowsTheComputedResponseForCascades)
{
    const float fs = 44100.0f;
    struct Case { int type; float f; float q; int order; float gain; };
    const Case cases[] = {
        { cmn::LowPass,         1200, 0.7071f, 2, 1 },
        { cmn::HighPass,        300,  1.5f,    1, 1 },
        { cmn::Peak,            2000, 2.0f,    3, 3 },
        { cmn::OnePoleLowPass,  700,  1.0f,    1, 1 },
        { cmn::OnePoleHighPass, 150,  1.0f,    0, 1 },
        { cmn::LowShelf,        250,  0.7f,    1, 0.3f },
    };

    for (const auto& c : cases)
        for (double probe : { 100.0, 1000.0, 5000.0 })
        {
            auto s = makeSection (fs, c.type, c.f, c.q, c.order, c.gain);
            const double measured = measureSineGain ([&] (float* x, int n) { cmn::processFilterBlock (s, x, n); }, probe, fs);
            EXPECT_NEAR (measured, magnitudeOf (s, probe), 2e-3 * std::max (1.0, magnitudeOf (s, probe)))
                << "type " << c.type << " order " << c.order << " at " << probe << " Hz";

            auto perSample = makeSection (fs, c.type, c.f, c.q, c.order, c.gain);
            const double measuredPerSample = measureSineGain ([&] (float* x, int n)
            {
                for (int i = 0; i < n; ++i)
                    x[i] = cmn::processFilterSample (perSample, x[i]);
            }, probe, fs);
            EXPECT_NEAR (measuredPerSample, measured, 1e-4);
        }
}

TEST (FilterSection, CascadeSharesQAndGainAmongItsSections)
{
    // The whole cascade has the requested q: each of two sections uses its square root when q > 1.
    auto sharp = makeSection (48000, cmn::LowPass, 1000, 4.0f, 1);
    EXPECT_NEAR (sectionMagnitude (sharp.b0, sharp.b1, sharp.b2, sharp.a1, sharp.a2, 2 * pi * 1000 / 48000), 2.0, 1e-3);
    EXPECT_NEAR (magnitudeOf (sharp, 1000), 4.0, 4e-3);

    auto soft = makeSection (48000, cmn::LowPass, 1000, 0.5f, 1);
    EXPECT_NEAR (magnitudeOf (soft, 1000), 0.25, 1e-3);

    auto peak = makeSection (48000, cmn::Peak, 1000, 1.0f, 2, 8.0f);
    EXPECT_NEAR (magnitudeOf (peak, 1000), 64.0, 0.1); // A^2 of the whole cascade: gain 8 squared
}

TEST (FilterSection, OrderLimits)
{
    cmn::FilterSection s;
    cmn::initFilterSection (s, 44100, cmn::LowPass, 1000, 1, 7);
    EXPECT_EQ (s.order, 5);
    cmn::setFilterOrder (s, 7);
    EXPECT_EQ (s.order, 4);
    cmn::setFilterOrder (s, -3);
    EXPECT_EQ (s.order, 0);
}

TEST (FilterSection, AboveTheLimitEachTypeTakesItsFallback)
{
    // At 44100 Hz the limit is 21550 Hz.
    auto noise = makeNoise (512);

    auto lowPass = makeSection (44100, cmn::LowPass, 22000, 1);
    auto passed = noise;
    cmn::processFilterBlock (lowPass, passed.data(), 512);
    EXPECT_EQ (passed, noise);

    auto highPass = makeSection (44100, cmn::HighPass, 22000, 1);
    auto silenced = noise;
    cmn::processFilterBlock (highPass, silenced.data(), 512);
    EXPECT_TRUE (std::all_of (silenced.begin(), silenced.end(), [] (float v) { return v == 0.0f; }));

    auto shelf = makeSection (44100, cmn::LowShelf, 22000, 1, 0, 0.5f);
    auto scaled = noise;
    cmn::processFilterBlock (shelf, scaled.data(), 512);
    for (int i = 0; i < 512; ++i)
        EXPECT_FLOAT_EQ (scaled[(size_t) i], 0.5f * noise[(size_t) i]);

    EXPECT_EQ (lowPass.aboveLimit, 1);
    auto justBelow = makeSection (44100, cmn::LowPass, 21550, 1);
    EXPECT_EQ (justBelow.aboveLimit, 0);
}

TEST (FilterSection, InvalidInputsAreMadeSafe)
{
    auto s = makeSection (44100, 9, 1000, 1);
    EXPECT_EQ (s.type, cmn::OnePoleLowPass);
    s.type = -2;
    cmn::computeFilterCoefficients (s);
    EXPECT_EQ (s.type, cmn::OnePoleLowPass);

    cmn::setFilterQAndFrequency (s, -50.0f, -1.0f);
    EXPECT_FLOAT_EQ (s.frequency, 0.1f);
    EXPECT_FLOAT_EQ (s.q, 0.0f);

    // The lowest corners stay stable although their poles sit within float steps of z = 1.
    for (int type : { cmn::LowPass, cmn::HighPass, cmn::Peak, cmn::LowShelf })
        for (float f : { 0.1f, 1.0f, 3.0f })
            for (float rate : { 44100.0f, 48000.0f, 96000.0f })
        {
            auto low = makeSection (rate, type, f, 1.0f, 0, 2.0f);
            float peak = 0;
            for (int b = 0; b < 200; ++b)
            {
                auto noise = makeNoise (960, 0.5f, (unsigned) b);
                cmn::processFilterBlock (low, noise.data(), 960);
                for (float v : noise)
                    peak = std::max (peak, std::abs (v));
            }
            EXPECT_LT (peak, 20.0f) << "type " << type << " at " << f << " Hz, " << rate;
        }

    // q 0 and gain 0 would divide by zero in the formulas: the outputs stay finite.
    for (int type = cmn::LowPass; type <= cmn::HighShelf; ++type)
    {
        auto t = makeSection (44100, type, 1000, 0.0f, 0, 0.0f);
        auto noise = makeNoise (256);
        cmn::processFilterBlock (t, noise.data(), 256);
        EXPECT_TRUE (std::all_of (noise.begin(), noise.end(), [] (float v) { return std::isfinite (v); })) << "type " << type;
    }
}

//==============================================================================
TEST (FilterSection, SmallMovesChangeAtOnceLargeOnesCrossfadeOverOneBlock)
{
    auto s = makeSection (44100, cmn::LowPass, 1000, 0.7071f);
    auto warm = makeNoise (256, 0.5f, 7);
    cmn::processFilterBlock (s, warm.data(), 256);

    cmn::updateFilterFrequency (s, 2000);
    EXPECT_EQ (s.crossfadePending, 0);

    cmn::updateFilterFrequency (s, 1000);
    auto unchanged = s;                   // the filter as it was before the big move
    cmn::updateFilterFrequency (s, 4000);
    EXPECT_EQ (s.crossfadePending, 1);

    auto block = makeNoise (256, 0.5f, 8);
    auto reference = block;
    cmn::processFilterBlock (unchanged, reference.data(), 256);
    cmn::processFilterBlock (s, block.data(), 256);

    EXPECT_FLOAT_EQ (block[0], reference[0]);   // the fade starts entirely on the old filter
    EXPECT_EQ (s.crossfadePending, 0);          // and lasts exactly one block

    // After the fade the section is the new filter alone.
    auto fresh = makeSection (44100, cmn::LowPass, 4000, 0.7071f);
    EXPECT_FLOAT_EQ (s.b0, fresh.b0);
    EXPECT_FLOAT_EQ (s.a2, fresh.a2);
}

TEST (FilterSection, CrossfadeOfALongBlockSpansTheWholeBlock)
{
    // Blocks longer than the record's scratch are faded in pieces, with one fade over the block.
    const int n = 1000;
    auto a = makeSection (48000, cmn::HighPass, 200, 1);
    auto b = a;
    cmn::updateFilterFrequency (a, 5000);
    auto oldOnly = b;
    auto newOnly = makeSection (48000, cmn::HighPass, 5000, 1);

    auto input = makeNoise (n, 0.5f, 3);
    auto faded = input, viaOld = input, viaNew = input;
    cmn::processFilterBlock (a, faded.data(), n);
    cmn::processFilterBlock (oldOnly, viaOld.data(), n);
    cmn::processFilterBlock (newOnly, viaNew.data(), n);

    for (int i : { 0, 127, 128, 500, 999 })
    {
        const float w = (float) i / n;
        EXPECT_NEAR (faded[(size_t) i], (1 - w) * viaOld[(size_t) i] + w * viaNew[(size_t) i], 1e-5f) << i;
    }
}

TEST (FilterSection, CrossingTheLimitFadesAtAnyRatioButNotRightAfterInit)
{
    auto s = makeSection (44100, cmn::LowPass, 21000, 1);
    cmn::updateFilterFrequency (s, 22000);
    EXPECT_EQ (s.crossfadePending, 1);

    cmn::FilterSection fresh;
    cmn::initFilterSection (fresh, 44100, cmn::LowPass, 100, 1, 0);
    cmn::updateFilterFrequency (fresh, 10000);
    EXPECT_EQ (fresh.crossfadePending, 0);

    // Initialised above the limit, the first block fades in from silence.
    cmn::FilterSection high;
    cmn::initFilterSection (high, 44100, cmn::LowPass, 22000, 1, 0);
    EXPECT_EQ (high.crossfadePending, 1);
}

TEST (FilterSection, OneSampleCallsEndAPendingCrossfadeWithoutAJump)
{
    auto s = makeSection (44100, cmn::LowPass, 300, 0.7071f);
    auto steady = std::vector<float> (2000, 0.5f);
    for (auto& v : steady)
        v = cmn::processFilterSample (s, v);

    cmn::updateFilterFrequency (s, 8000);
    ASSERT_EQ (s.crossfadePending, 1);

    float last = steady.back();
    for (int i = 0; i < cmn::FilterSection::sampleFadeLength; ++i)
    {
        const float y = cmn::processFilterSample (s, 0.5f);
        EXPECT_NEAR (y, last, 0.05f) << i;
        last = y;
    }

    EXPECT_EQ (s.crossfadePending, 0);
}

//==============================================================================
TEST (FilterSection, EveryTypeDecaysToExactZero)
{
    for (int type = cmn::OnePoleLowPass; type <= cmn::HighShelf; ++type)
        for (float f : { 20.0f, 1000.0f, 18000.0f })
        {
            auto s = makeSection (48000, type, f, 0.7071f, 2, 2.0f);
            const auto report = checkDecayToSilence ([&] (float* x, int n) { cmn::processFilterBlock (s, x, n); }, 192000);
            EXPECT_GE (report.samplesToSilence, 0) << "type " << type << " at " << f;
            EXPECT_FALSE (report.subnormalOutput);
        }
}

//==============================================================================
TEST (FastSine, ShapeAndKeyPoints)
{
    EXPECT_NEAR (cmn::fastSine (1.5f), 1.0f, 1e-6f);
    EXPECT_NEAR (cmn::fastSine (3.1415927f), 0.0f, 1e-6f);
    EXPECT_NEAR (cmn::fastSine (1.5707964f), 0.9966f, 1e-4f);
    EXPECT_NEAR (cmn::fastSine (-1.5707964f), -0.9966f, 1e-4f);
    EXPECT_NEAR (cmn::fastSine (0.0f), 0.0f, 1e-7f);

    double worst = 0;
    for (float x = -20.0f; x <= 20.0f; x += 0.01f)
        worst = std::max (worst, std::abs ((double) cmn::fastSine (x) - std::sin ((double) x)));

    EXPECT_LT (worst, 0.015);
}
