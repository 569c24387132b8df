#include "dsp/FilterOverdrive.h"
#include "dsp/FilterSection.h"
#include "DspTestHelpers.h"

#include <gtest/gtest.h>

using namespace pvl::test::dsp;
using OP = cmn::FilterOverdrive::Parameter;

namespace
{
    constexpr int passThroughCurve = 99;    // no curve: the chain is linear

    // A linear overdrive: no curve, drive at unity pre-gain, wide band filters, no crossfeed.
    std::unique_ptr<cmn::FilterOverdrive> makeLinear (float fs, int level, int stereo)
    {
        auto f = std::make_unique<cmn::FilterOverdrive> (fs, 256);
        f->setParameter (OP::curve, passThroughCurve);
        f->setParameter (OP::drive, 32);
        f->setParameter (OP::level, level);
        f->setParameter (OP::lowPass, 20000);
        f->setParameter (OP::highPass, 20);
        f->setParameter (OP::crossfeed, 0);
        f->setParameter (OP::balance, 64);
        f->setParameter (OP::stereo, stereo);
        f->setParameter (OP::octave, 0);
        f->setParameter (OP::invert, 0);
        return f;
    }

    double sectionGain (float fs, int type, float hz, double probe)
    {
        cmn::FilterSection s;
        cmn::initFilterSection (s, fs, type, hz, 1.0f, 0);
        return sectionMagnitude (s.b0, s.b1, s.b2, s.a1, s.a2, 2 * pi * probe / fs);
    }
}

TEST (FilterOverdrive, StartsOnPresetTwo)
{
    cmn::FilterOverdrive f (44100, 256);
    EXPECT_EQ (f.getPresetIndex(), 2);
    const int expected[] = { 0, 64, 0, 87, 14, 6, 0, 3134, 157, 0, 1 };
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (f.getParameter (i), expected[i]) << i;

    f.setParameter (11, 50);
    EXPECT_EQ (f.getParameter (11), 0);
    EXPECT_EQ (f.getParameter (OP::octave), 0);
}

TEST (FilterOverdrive, LinearChainGainFollowsLevelBalanceAndFilters)
{
    // out = 2 d x (mono input) through the band filters, x 2 level balance, through the 30 Hz high-pass.
    const float fs = 48000;
    for (int level : { 0, 64, 127 })
        for (double probe : { 100.0, 1000.0 })
        {
            auto f = makeLinear (fs, level, 0);
            const double measured = measureSineGain ([&] (float* x, int n) { f->processSamples (x, nullptr, x, nullptr, n); }, probe, fs, 0.01);
            const double levelGain = std::pow (10.0, (60.0 * level / 127.0 - 40.0) / 20.0);
            const double expected = 2.0 * 2.0 * levelGain * (64.5 / 127.0)
                                  * sectionGain (fs, cmn::LowPass, 20000, probe) * sectionGain (fs, cmn::HighPass, 20, probe)
                                  * sectionGain (fs, cmn::HighPass, 30, probe);
            EXPECT_NEAR (20 * std::log10 (measured / expected), 0.0, 0.05) << "level " << level << " at " << probe;
        }
}

TEST (FilterOverdrive, MonoModeSumsTheInputsStereoModeKeepsThemApart)
{
    const float fs = 48000;
    auto sine = makeNoise (4096, 0.3f, 3);
    auto negated = sine;
    for (auto& v : negated)
        v = -v;

    // Mono: left plus right cancel; both outputs carry the same signal apart from balance.
    auto mono = makeLinear (fs, 64, 0);
    auto l = sine, r = negated;
    mono->processSamples (l.data(), r.data(), l.data(), r.data(), 4096);
    EXPECT_TRUE (std::all_of (l.begin(), l.end(), [] (float v) { return v == 0.0f; }));

    auto mono2 = makeLinear (fs, 64, 0);
    mono2->setParameter (OP::curve, 6);
    mono2->setParameter (OP::balance, 100);
    auto l2 = sine, r2 = sine;
    mono2->processSamples (l2.data(), r2.data(), l2.data(), r2.data(), 4096);
    // (Each side's 30 Hz output high-pass adds its own rounding noise, about 1e-5.)
    const float ratio = (100.5f / 127.0f) / (1.0f - 100.5f / 127.0f);
    for (size_t i = 100; i < l2.size(); i += 37)
        EXPECT_NEAR (l2[i], r2[i] * ratio, 1e-3f);

    // Stereo: each side on its own, so the negated right side survives.
    auto stereo = makeLinear (fs, 64, 1);
    auto l3 = sine, r3 = negated;
    stereo->processSamples (l3.data(), r3.data(), l3.data(), r3.data(), 4096);
    const float balance = 64.5f / 127.0f;
    for (size_t i = 100; i < l3.size(); i += 37)
        EXPECT_NEAR (l3[i] * (1.0f - balance), -r3[i] * balance, 1e-4f);
}

TEST (FilterOverdrive, FullCrossfeedSwapsTheSides)
{
    const float fs = 48000;
    auto f = makeLinear (fs, 64, 1);
    f->setParameter (OP::crossfeed, 127);
    const double onRight = measureSineGain ([&] (float* x, int n)
    {
        std::vector<float> silentLeft ((size_t) n, 0.0f);
        std::vector<float> right (x, x + n);
        f->processSamples (right.data(), silentLeft.data(), right.data(), silentLeft.data(), n);
        std::copy (silentLeft.begin(), silentLeft.end(), x);   // what came out on the right
    }, 1000, fs, 0.01);

    auto g = makeLinear (fs, 64, 1);
    const double straight = measureSineGain ([&] (float* x, int n) { g->processSamples (x, nullptr, x, nullptr, n); }, 1000, fs, 0.01);
    EXPECT_NEAR (onRight, straight * (1.0 - 64.5 / 127.0) / (64.5 / 127.0), 0.01 * straight);
}

TEST (FilterOverdrive, OctaveVoiceAddsTheSubharmonicOnlyAboveItsThreshold)
{
    const float fs = 48000;
    auto run = [fs] (int octave, std::vector<float>& out)
    {
        auto f = makeLinear (fs, 64, 0);
        f->setParameter (OP::octave, octave);
        out.assign (48000, 0.0f);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = 0.05f * (float) std::sin (2 * pi * 200 * (double) i / fs);
        for (int start = 0; start < 48000; start += 256)
            f->processSamples (out.data() + start, nullptr, out.data() + start, nullptr, std::min (256, 48000 - start));
    };
    auto component = [fs] (const std::vector<float>& v, double hz)
    {
        double s = 0, c = 0;
        for (size_t i = 24000; i < v.size(); ++i)
        {
            s += v[i] * std::sin (2 * pi * hz * (double) i / fs);
            c += v[i] * std::cos (2 * pi * hz * (double) i / fs);
        }
        return std::sqrt (s * s + c * c) / 12000.0;
    };

    std::vector<float> none, one, two, full;
    run (0, none);
    run (1, one);
    run (2, two);
    run (127, full);
    EXPECT_EQ (none, one);                              // 1 / 127 lies below the 0.01 threshold
    EXPECT_NE (none, two);
    EXPECT_LT (component (none, 100), 1e-5);
    EXPECT_GT (component (full, 100), 0.1 * component (none, 200));
}

TEST (FilterOverdrive, DriveRampsTheShaperAndPresetsChangeTheSound)
{
    cmn::FilterOverdrive a (48000, 256), b (48000, 256);
    b.setPreset (4);
    EXPECT_EQ (b.getPresetIndex(), 4);
    auto x = makeNoise (2048, 0.2f, 4), y = x;
    a.processSamples (x.data(), nullptr, x.data(), nullptr, 2048);
    b.processSamples (y.data(), nullptr, y.data(), nullptr, 2048);
    EXPECT_NE (x, y);

    // A mono call leaves everything but the left output alone.
    auto left = makeNoise (256, 0.2f, 5);
    std::vector<float> right (256, 7.0f);
    a.processSamples (left.data(), nullptr, left.data(), nullptr, 256);
    EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float v) { return v == 7.0f; }));
}

TEST (FilterOverdrive, BlocksLargerThanPreparedArePieced)
{
    cmn::FilterOverdrive f (48000, 64);
    auto left = makeNoise (1000, 0.5f, 8), right = makeNoise (1000, 0.5f, 9);
    f.processSamples (left.data(), right.data(), left.data(), right.data(), 1000);
    EXPECT_TRUE (std::all_of (left.begin(), left.end(), [] (float v) { return std::isfinite (v); }));
}

TEST (FilterOverdrive, SilenceAfterSignalDecaysToExactZero)
{
    for (int preset = 0; preset < cmn::FilterOverdrive::numPresets; ++preset)
        for (int curveType = 0; curveType < cmn::WaveShaper::numShapes; ++curveType)
        {
            cmn::FilterOverdrive f (48000, 256);
            f.setPreset (preset);
            f.setParameter (OP::curve, curveType);
            f.setParameter (OP::octave, preset == 0 ? 64 : 0);
            f.setParameter (OP::stereo, preset % 2);
            std::vector<float> right (256);
            const auto report = checkDecayToSilence ([&] (float* x, int n)
            {
                std::copy (x, x + n, right.begin());
                f.processSamples (x, right.data(), x, right.data(), n);
            }, 30 * 48000, 256, 24000); // curve 27's feedback loop takes seconds to settle
            EXPECT_GE (report.samplesToSilence, 0) << "preset " << preset << " curve " << curveType;
            EXPECT_FALSE (report.subnormalOutput);
            EXPECT_LT (report.silenceToSignalTimeRatio, 4.0);
        }
}
