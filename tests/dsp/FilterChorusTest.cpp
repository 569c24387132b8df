#include "dsp/ChorusDelayLine.h"
#include "dsp/ChorusLfo.h"
#include "dsp/FilterChorus.h"
#include "DspTestHelpers.h"

#include <gtest/gtest.h>

using namespace pvl::test::dsp;
using ChP = cmn::FilterChorus::Parameter;

namespace
{
    // A chorus on the short-delay engine with a steady modulator and neutral settings.
    std::unique_ptr<cmn::FilterChorus> makeShortDelayChorus (float fs, int blockSize)
    {
        auto c = std::make_unique<cmn::FilterChorus> (fs, blockSize);
        c->setParameter (ChP::engine, 0);
        c->setParameter (ChP::rate, 0);
        c->setParameter (ChP::feedback, 64);
        c->setParameter (ChP::invert, 0);
        c->setParameter (ChP::balance, 64);

        // One block to leave the delay targets of the other engine behind.
        std::vector<float> warm ((size_t) blockSize, 0.0f), right ((size_t) blockSize);
        c->processSamples (warm.data(), nullptr, warm.data(), right.data(), blockSize);
        return c;
    }

    std::vector<float> impulseResponse (cmn::FilterChorus& c, int length, int blockSize, std::vector<float>* right = nullptr)
    {
        std::vector<float> left ((size_t) length, 0.0f), r ((size_t) length, 0.0f);
        left[0] = 1.0f;
        for (int start = 0; start < length; start += blockSize)
            c.processSamples (left.data() + start, nullptr, left.data() + start, r.data() + start, std::min (blockSize, length - start));
        if (right != nullptr)
            *right = r;
        return left;
    }
}

//==============================================================================
TEST (ChorusLfo, ShapesHaveTheirKeyValues)
{
    cmn::ChorusLfo lfo (48000, 480);
    lfo.setShape (1);
    EXPECT_FLOAT_EQ (lfo.shapeValue (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (lfo.shapeValue (0.25f), 1.0f);
    EXPECT_FLOAT_EQ (lfo.shapeValue (0.75f), -1.0f);

    lfo.setShape (4);
    EXPECT_EQ (lfo.shapeValue (0.5f), 0.0f);

    lfo.setShape (2);
    EXPECT_FLOAT_EQ (lfo.shapeValue (0.0f), -1.0f);
    lfo.setShape (3);
    EXPECT_FLOAT_EQ (lfo.shapeValue (0.0f), 1.0f);

    lfo.setShape (0);
    EXPECT_NEAR (lfo.shapeValue (0.0f), 0.9966f, 1e-3f);      // a cosine-like start
    lfo.setShape (12);                                          // out of range plays shape 0
    EXPECT_EQ (lfo.getShape(), 0);

    lfo.setShape (10);
    const float ten = lfo.shapeValue (0.6f);
    lfo.setShape (11);
    EXPECT_FLOAT_EQ (lfo.shapeValue (0.6f), -ten);

    // Every shape stays within about -1..1 over a cycle (the pulses reach 1.11).
    for (int shape = 0; shape < cmn::ChorusLfo::numShapes; ++shape)
    {
        lfo.setShape (shape);
        for (float p = 0; p <= 1.0f; p += 0.01f)
        {
            const float v = lfo.shapeValue (p);
            EXPECT_TRUE (v >= -1.12f && v <= 1.12f) << "shape " << shape << " at " << p << ": " << v;
        }
    }
}

TEST (ChorusLfo, RateStereoPhaseAndRandomAmplitude)
{
    // 60 cycles per minute at 480-sample blocks of 48 kHz: 100 ticks per cycle.
    cmn::ChorusLfo lfo (48000, 480);
    lfo.setShape (2);
    lfo.setRate (60);
    lfo.setStereoPhase (64);

    float left = 0, right = 0, previous = -1;
    int wrapsAt = -1;
    for (int t = 0; t < 150 && wrapsAt < 0; ++t)
    {
        lfo.tick (left, right);
        EXPECT_FLOAT_EQ (left, right);           // stereo phase 64: both sides together
        if (left < previous)
            wrapsAt = t;
        previous = left;
    }
    EXPECT_NEAR (wrapsAt, 101, 1);

    lfo.setStereoPhase (127);
    EXPECT_NEAR (std::fmod (lfo.getPhaseRight() - lfo.getPhaseLeft() + 1.0f, 1.0f), 63.0f / 127.0f, 1e-5f);

    // Without randomness every cycle has full amplitude; with full randomness cycles differ.
    for (int randomness : { 0, 127 })
    {
        cmn::ChorusLfo r (48000, 4800);
        r.setShape (1);
        r.setRate (60);                          // one cycle per ten blocks of 0.1 s
        r.setRandomness (randomness);
        float maxima[6] {};
        for (int t = 0; t < 60; ++t)
        {
            float l, rr;
            r.tick (l, rr);
            maxima[t / 10] = std::max (maxima[t / 10], l);
        }
        const auto [lo, hi] = std::minmax_element (std::begin (maxima) + 1, std::end (maxima));
        if (randomness == 0)
            EXPECT_NEAR (*lo, *hi, 1e-5f);
        else
            EXPECT_GT (*hi - *lo, 0.01f);
    }
}

TEST (ChorusLfo, SharedGeneratorIsUniformInItsSteps)
{
    double sum = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const float r = cmn::ChorusLfo::nextRandom();
        ASSERT_TRUE (r >= 0.0f && r < 1.0f);
        ASSERT_EQ (r * 32768.0f, std::floor (r * 32768.0f));
        sum += r;
    }
    EXPECT_NEAR (sum / 20000, 0.5, 0.01);
}

//==============================================================================
TEST (ChorusDelayLine, DelaysByTheSmoothedTimeAndBlends)
{
    const float fs = 48000;
    cmn::ChorusDelayLine line (fs, 0.08f);
    line.setSmoothingTime (0.0001f);
    line.setMix (0.0f);                          // all wet

    const float seconds = 0.01f;
    std::vector<float> out (2000);
    for (int i = 0; i < 2000; ++i)
        out[(size_t) i] = line.process (i == 1000 ? 1.0f : 0.0f, seconds);

    // The impulse comes out centred on delay x rate + 1 samples, with unit area.
    double area = 0, moment = 0;
    for (int i = 1000; i < 2000; ++i)
    {
        area += out[(size_t) i];
        moment += out[(size_t) i] * (i - 1000);
    }
    EXPECT_NEAR (area, 1.0, 1e-4);
    EXPECT_NEAR (moment / area, seconds * fs + 1.0, 0.6);

    line.setMix (-0.25f);
    EXPECT_FLOAT_EQ (line.getDry(), 0.25f);
    EXPECT_FLOAT_EQ (line.getWet(), -0.75f);

    // Delays past the memory are held at its 80 ms.
    for (int i = 0; i < 48000; ++i)
        line.process (0.0f, 1.0f);
    EXPECT_FLOAT_EQ (line.getDelaySamples(), 0.08f * fs);
}

//==============================================================================
TEST (FilterChorus, StartsOnEngineOneWithPresetTwoAndItsOwnDepthAndDelay)
{
    cmn::FilterChorus c (44100, 256);
    EXPECT_EQ (c.getPresetIndex(), 2);
    EXPECT_EQ (c.getParameter (ChP::engine), 1);
    EXPECT_EQ (c.getParameter (ChP::depth), 60);
    EXPECT_EQ (c.getParameter (ChP::delay), 100);
    EXPECT_EQ (c.getParameter (ChP::rate), 7);
    EXPECT_EQ (c.getParameter (ChP::feedback), 90);
    EXPECT_EQ (c.getParameter (13), 0);

    // A preset keeps the engine.
    c.setParameter (ChP::engine, 0);
    c.setPreset (5);
    EXPECT_EQ (c.getParameter (ChP::engine), 0);
    EXPECT_EQ (c.getParameter (ChP::rate), 39);
}

TEST (FilterChorus, ParameterMappings)
{
    cmn::FilterChorus c (44100, 256);
    struct Case { int index; int value; float (cmn::FilterChorus::*get)() const noexcept; float expected; };
    const Case cases[] = {
        { ChP::depth, 0,    &cmn::FilterChorus::getDepthSeconds, (std::pow (8.0f, 2.0f / 127) - 1) / 1000 },
        { ChP::depth, 200,  &cmn::FilterChorus::getDepthSeconds, (std::pow (8.0f, 340.0f / 127) - 1) / 1000 },
        { ChP::delay, 127,  &cmn::FilterChorus::getDelaySeconds, 0.099f },
        { ChP::delay, 0,    &cmn::FilterChorus::getDelaySeconds, 0.0f },
        { ChP::feedback, 64,  &cmn::FilterChorus::getFeedback, 0.0f },
        { ChP::feedback, 0,   &cmn::FilterChorus::getFeedback, -0.998440f },
        { ChP::feedback, 127, &cmn::FilterChorus::getFeedback, 0.982839f },
    };
    for (const auto& k : cases)
    {
        c.setParameter (k.index, k.value);
        EXPECT_NEAR ((c.*k.get)(), k.expected, 1e-5f) << k.index << " = " << k.value;
        EXPECT_EQ (c.getParameter (k.index), k.value);
    }
    EXPECT_NEAR (c.getDepthSeconds(), 0.26f, 0.005f);

    c.setParameter (ChP::spare, 55);
    EXPECT_EQ (c.getParameter (ChP::spare), 55);
}

TEST (FilterChorus, ShortDelayIsHeldInsideItsTwoMillisecondMemory)
{
    // At 44100 Hz the memory is 88 samples: a long delay is held at 87 + 1 samples.
    auto c = makeShortDelayChorus (44100, 256);
    c->setParameter (ChP::delay, 127);
    std::vector<float> right;
    const auto left = impulseResponse (*c, 512, 256, &right);

    const float balance = 64.5f / 127.0f;
    for (int i = 0; i < 512; ++i)
    {
        EXPECT_FLOAT_EQ (left[(size_t) i], i == 88 ? balance : 0.0f) << i;
        EXPECT_FLOAT_EQ (right[(size_t) i], i == 88 ? 1.0f - balance : 0.0f) << i;
    }

    // Delay off: one sample.
    auto off = makeShortDelayChorus (44100, 64);
    off->setParameter (ChP::delayOff, 1);
    std::vector<float> settle (64, 0.0f), settleRight (64);
    off->processSamples (settle.data(), nullptr, settle.data(), settleRight.data(), 64);
    const auto oneSample = impulseResponse (*off, 64, 64);
    EXPECT_FLOAT_EQ (oneSample[1], balance);
    EXPECT_FLOAT_EQ (oneSample[0], 0.0f);
}

TEST (FilterChorus, ShortDelayFeedbackRepeatsAndInvertNegates)
{
    for (int fbValue : { 0, 127 })
    {
        auto c = makeShortDelayChorus (44100, 128);
        c->setParameter (ChP::delay, 127);
        c->setParameter (ChP::feedback, fbValue);
        c->setParameter (ChP::invert, 1);
        const auto left = impulseResponse (*c, 400, 128);

        const float fb = (fbValue - 64.0f) / 64.1f;
        const float balance = 64.5f / 127.0f;
        for (int repeat = 0; repeat < 4; ++repeat)
            EXPECT_NEAR (left[(size_t) (88 * (repeat + 1))], -balance * std::pow (fb, (float) repeat), 1e-5f) << fbValue << " repeat " << repeat;
    }
}

TEST (FilterChorus, DelayLineEngineDelaysTheLeftInputToBothSides)
{
    // Pure wet, no modulation depth to speak of, base delay 10^(128/127) - 1 ms.
    const float fs = 48000;
    cmn::FilterChorus c (fs, 256);
    c.setParameter (ChP::mix, 0);
    c.setParameter (ChP::depth, 0);
    c.setParameter (ChP::delay, 64);
    c.setParameter (ChP::feedback, 64);
    c.setParameter (ChP::invert, 0);

    std::vector<float> warm (48128, 0.0f), r (48128);
    c.processSamples (warm.data(), nullptr, warm.data(), r.data(), 256);
    for (int start = 256; start < 48128; start += 256)
        c.processSamples (warm.data() + start, nullptr, warm.data() + start, r.data() + start, 256);

    std::vector<float> right;
    auto left = impulseResponse (c, 4096, 256, &right);
    const double expectedDelay = (std::pow (10.0, 128.0 / 127.0) - 1.0) / 1000.0 * fs + 1.0;

    for (const auto* side : { &left, &right })
    {
        double area = 0, moment = 0;
        for (size_t i = 0; i < side->size(); ++i)
        {
            area += (*side)[i];
            moment += (*side)[i] * (double) i;
        }
        // The smallest depth still moves the delay by up to (8^(2/127) - 1) ms, 1.6 samples here.
        const double depthSamples = (std::pow (8.0, 2.0 / 127.0) - 1.0) / 1000.0 * fs;
        EXPECT_NEAR (area, 1.0, 2e-3);
        EXPECT_GT (moment / area, expectedDelay - 0.5);
        EXPECT_LT (moment / area, expectedDelay + depthSamples + 0.5);
    }

    // The right input never reaches the outputs.
    cmn::FilterChorus a (fs, 64), b (fs, 64);
    auto input = makeNoise (64, 0.5f, 5), garbage = makeNoise (64, 0.9f, 6);
    std::vector<float> la = input, ra (64), lb = input, rb = garbage;
    a.processSamples (la.data(), nullptr, la.data(), ra.data(), 64);
    b.processSamples (lb.data(), rb.data(), lb.data(), rb.data(), 64);
    EXPECT_EQ (la, lb);
}

TEST (FilterChorus, MonoOutputWritesTheLeftAlone)
{
    cmn::FilterChorus c (44100, 32);
    auto left = makeNoise (32, 0.5f, 9);
    const auto before = left;
    c.processSamples (left.data(), nullptr, left.data(), nullptr, 32);
    EXPECT_NE (left, before);
}

TEST (FilterChorus, SilenceAfterSignalDecaysToExactZero)
{
    for (int engine : { 0, 1 })
        for (int preset = 0; preset < cmn::FilterChorus::numPresets; ++preset)
        {
            cmn::FilterChorus c (48000, 256);
            c.setParameter (ChP::engine, engine);
            c.setPreset (preset);
            std::vector<float> right (256);
            const auto report = checkDecayToSilence ([&] (float* x, int n) { c.processSamples (x, nullptr, x, right.data(), n); }, 5 * 48000);
            EXPECT_GE (report.samplesToSilence, 0) << "engine " << engine << " preset " << preset;
            EXPECT_FALSE (report.subnormalOutput);
            EXPECT_LT (report.silenceToSignalTimeRatio, 4.0) << "engine " << engine << " preset " << preset;
        }
}
