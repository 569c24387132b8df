#include "dsp/FilterStomp.h"
#include "DspTestHelpers.h"

#include <gtest/gtest.h>

using namespace pvl::test::dsp;
using SP = cmn::FilterStomp::Parameter;

namespace
{
    // A plucked-string-like test signal: a decaying 110 Hz tone with harmonics.
    std::vector<float> guitarLike (int n, float fs, float amplitude = 0.3f)
    {
        std::vector<float> v ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            const double t = i / (double) fs;
            v[(size_t) i] = amplitude * (float) (std::exp (-1.5 * t) * (std::sin (2 * pi * 110 * t) + 0.4 * std::sin (2 * pi * 220 * t) + 0.2 * std::sin (2 * pi * 330 * t)));
        }
        return v;
    }

    std::vector<float> runMono (cmn::FilterStomp& f, std::vector<float> x, int blockSize = 256)
    {
        for (size_t start = 0; start < x.size(); start += (size_t) blockSize)
            f.processSamples (x.data() + start, nullptr, x.data() + start, nullptr, (int) std::min ((size_t) blockSize, x.size() - start));
        return x;
    }

    void setModel (cmn::FilterStomp& f, int model, int driveValue)
    {
        f.setParameter (SP::model, model);
        f.setParameter (SP::drive, driveValue);
        f.reset();
    }

    // Energy at multiples of 110 Hz above the fundamental, against the fundamental's.
}

TEST (FilterStomp, StartsOnPresetOneWithModelOne)
{
    cmn::FilterStomp f (44100, 256);
    EXPECT_EQ (f.getPresetIndex(), 1);
    const int expected[] = { 48, 10, -6, 55, 85, 1 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (f.getParameter (i), expected[i]);
    EXPECT_EQ (f.getParameter (6), 0);

    f.setPreset (99);
    EXPECT_EQ (f.getPresetIndex(), 1);
    f.setPreset (6);
    EXPECT_EQ (f.getParameter (SP::model), 6);
}

TEST (FilterStomp, ModelsOutsideTheRangePassAudioUnchangedBitExactly)
{
    for (int model : { -1, 8, 100 })
    {
        cmn::FilterStomp f (48000, 256);
        f.setParameter (SP::model, model);

        // In place through the filter interface, stereo and mono.
        juce::AudioBuffer<float> stereo (2, 256), original (2, 256);
        auto l = makeNoise (256, 0.9f, 1), r = makeNoise (256, 0.9f, 2);
        for (int i = 0; i < 256; ++i)
        {
            stereo.setSample (0, i, l[(size_t) i]);
            stereo.setSample (1, i, r[(size_t) i]);
        }
        original.makeCopyOf (stereo);
        for (int b = 0; b < 4; ++b)
            f.process (stereo, 2);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (std::memcmp (stereo.getReadPointer (ch), original.getReadPointer (ch), 256 * sizeof (float)), 0) << model;

        // Into separate outputs: a right output without a right input gets the left input.
        std::vector<float> outL (256), outR (256);
        f.processSamples (l.data(), nullptr, outL.data(), outR.data(), 256);
        EXPECT_EQ (outL, l);
        EXPECT_EQ (outR, l);
    }
}

TEST (FilterStomp, EveryModelSoundsAndDiffersFromTheOthers)
{
    const float fs = 48000;
    const auto input = guitarLike (24000, fs);
    std::vector<std::vector<float>> outputs;

    for (int model = 0; model < cmn::FilterStomp::numModels; ++model)
    {
        cmn::FilterStomp f (fs, 256);
        setModel (f, model, 80);
        auto y = runMono (f, input);

        double energy = 0;
        for (float v : y)
        {
            ASSERT_TRUE (std::isfinite (v)) << model;
            energy += (double) v * v;
        }
        EXPECT_GT (energy / (double) y.size(), 1e-8) << model;
        outputs.push_back (std::move (y));
    }

    for (size_t a = 0; a < outputs.size(); ++a)
        for (size_t b = a + 1; b < outputs.size(); ++b)
            EXPECT_NE (outputs[a], outputs[b]) << a << " vs " << b;
}

TEST (FilterStomp, LevelScalesTheOutputAfterTheShapers)
{
    const float fs = 48000;
    const auto input = guitarLike (8192, fs);

    for (int model = 0; model < cmn::FilterStomp::numModels; ++model)
    {
        cmn::FilterStomp a (fs, 256), b (fs, 256);
        for (auto* f : { &a, &b })
            setModel (*f, model, 64);
        a.setParameter (SP::level, 30);
        b.setParameter (SP::level, 60);
        const auto ya = runMono (a, input), yb = runMono (b, input);

        for (size_t i = 0; i < ya.size(); i += 61)
            EXPECT_NEAR (yb[i], 2.0f * ya[i], 1e-5f + 1e-4f * std::abs (yb[i])) << "model " << model << " at " << i;
    }
}

TEST (FilterStomp, DriveSaturatesTheDrivenModels)
{
    // More drive, more saturation: the output follows a fourfold change of input level less.
    const float fs = 48000;
    auto levelResponse = [fs] (int model, int driveValue)
    {
        double rms[2] {};
        for (int k = 0; k < 2; ++k)
        {
            cmn::FilterStomp f (fs, 256);
            setModel (f, model, driveValue);
            std::vector<float> x (24000);
            const double amplitude = k == 0 ? 0.2 : 0.05;
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = (float) (amplitude * std::sin (2 * pi * 220 * (double) i / fs));
            const auto y = runMono (f, x);
            for (size_t i = y.size() / 2; i < y.size(); ++i)
                rms[k] += (double) y[i] * y[i];
        }
        return std::sqrt (rms[0] / rms[1]);
    };

    // (Model 7's first limiter runs at a fixed high gain, so it saturates at any drive.)
    for (int model : { 0, 1, 5, 6 })
        EXPECT_LT (levelResponse (model, 127), levelResponse (model, 0) - 0.3) << "model " << model;
}

TEST (FilterStomp, ZeroToneSettingsLeaveTheMixWhereItWas)
{
    const float fs = 48000;
    const auto input = guitarLike (8192, fs);

    cmn::FilterStomp a (fs, 256), b (fs, 256);
    for (auto* f : { &a, &b })
    {
        setModel (*f, 2, 60);
        f->setParameter (SP::treble, 20);
        f->setParameter (SP::middle, -10);
    }
    a.setParameter (SP::treble, 0);
    a.setParameter (SP::middle, 0);
    a.reset();
    b.reset();
    EXPECT_EQ (runMono (a, input), runMono (b, input));
}

TEST (FilterStomp, ChannelRouting)
{
    const float fs = 48000;
    cmn::FilterStomp a (fs, 256), b (fs, 256);
    auto input = guitarLike (256, fs);

    // A right output without a right input receives the left result.
    std::vector<float> l1 = input, r1 (256, 5.0f);
    a.processSamples (l1.data(), nullptr, l1.data(), r1.data(), 256);
    EXPECT_EQ (l1, r1);

    // A mono input in a stereo buffer: both chains start from the same samples.
    juce::AudioBuffer<float> buffer (2, 256);
    for (int i = 0; i < 256; ++i)
    {
        buffer.setSample (0, i, input[(size_t) i]);
        buffer.setSample (1, i, 9.0f);
    }
    b.process (buffer, 1);
    for (int i = 0; i < 256; ++i)
        EXPECT_FLOAT_EQ (buffer.getSample (0, i), buffer.getSample (1, i));
    EXPECT_EQ (buffer.getSample (0, 100), l1[100]);
}

TEST (FilterStomp, SilenceAfterSignalDecaysToExactZero)
{
    for (int model = 0; model < cmn::FilterStomp::numModels; ++model)
        for (int driveValue : { 10, 127 })
        {
            cmn::FilterStomp f (48000, 256);
            setModel (f, model, driveValue);
            std::vector<float> right (256);
            const auto report = checkDecayToSilence ([&] (float* x, int n)
            {
                std::copy (x, x + n, right.begin());
                f.processSamples (x, right.data(), x, right.data(), n);
            }, 10 * 48000, 256, 24000);
            EXPECT_GE (report.samplesToSilence, 0) << "model " << model << " drive " << driveValue;
            EXPECT_FALSE (report.subnormalOutput);
            EXPECT_LT (report.silenceToSignalTimeRatio, 4.0);
        }

    for (int preset = 0; preset < cmn::FilterStomp::numPresets; ++preset)
    {
        cmn::FilterStomp f (44100, 512);
        f.setPreset (preset);
        const auto report = checkDecayToSilence ([&] (float* x, int n) { f.processSamples (x, nullptr, x, nullptr, n); }, 10 * 44100, 512, 22050);
        EXPECT_GE (report.samplesToSilence, 0) << "preset " << preset;
    }
}
