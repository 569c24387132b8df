#include <gtest/gtest.h>

#include "dsp/TunerFilter.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
    struct Reading { float level; int note; int cents; };

    /** The window side, as the tuner display would be. */
    struct FakeTuner final : public cmn::TunerInterface
    {
        void tunerValueChanged (float level, int note, int cents) override  { readings.push_back ({ level, note, cents }); }
        bool isMuteOutput() override        { return mute; }
        float getRefFrequence() override    { return reference; }

        std::vector<Reading> readings;
        bool mute = false;
        float reference = 440.0f;
    };

    constexpr double rate = 44100.0;

    /** A tone's samples, as two channels that sum to amplitude 0.5. */
    void pushTone (cmn::TunerFilter& tuner, double frequency, int numSamples, double& phase)
    {
        std::vector<float> half ((size_t) numSamples);

        for (auto& x : half)
        {
            x = frequency > 0.0 ? (float) (0.25 * std::sin (phase)) : 0.0f;
            phase += 2.0 * juce::MathConstants<double>::pi * frequency / rate;
        }

        tuner.pushStereo (half.data(), half.data(), numSamples);   // longer than a block: summed in chunks
    }

    /** Runs the message loop until `count` readings arrived or the time is up. */
    bool waitForReadings (const FakeTuner& tuner, size_t count, int timeoutMs = 2000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        while (tuner.readings.size() < count && std::chrono::steady_clock::now() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        return tuner.readings.size() >= count;
    }

    /** Lets the thread take every queued window and the readings arrive. */
    void settle (int ms = 150)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }
}

TEST (TunerNotes, NoteAndCentsAgainstTheReference)
{
    struct Case { float reference, frequency; int note; int cents; };
    const Case cases[] = {
        { 440.0f, 440.0f,  0, 0 },
        { 440.0f, 466.16f, 1, 0 },
        { 440.0f, 220.0f,  0, 0 },
        { 440.0f, 880.0f,  0, 0 },
        { 440.0f, 452.0f,  0, 47 },
        { 440.0f, 454.0f,  1, -46 },
        { 442.0f, 440.0f,  0, -8 },
        { 440.0f, 261.63f, 3, 0 },     // middle C, three semitones above A
    };

    for (const auto& c : cases)
    {
        const cmn::TunerFilter::NoteTable table (c.reference);
        int note = -1;
        float cents = 0.0f;
        table.findNote (c.frequency, note, cents);
        EXPECT_EQ (note, c.note) << c.frequency;
        EXPECT_EQ (juce::roundToInt (cents), c.cents) << c.frequency;
    }
}

// Tones across the guitar's and bass's range, each through a fresh tuner, against the exact
// equal-tempered deviation 1200 × log2 (f / 440) less the nearest whole semitones.
TEST (TunerFilter, FortyTonesReadWithinOneAndAHalfCents)
{
    FakeTuner window;

    for (int i = 0; i < 40; ++i)
    {
        const double f = 41.0 * std::pow (1320.0 / 41.0, i / 39.0);
        cmn::TunerFilter tuner;
        tuner.prepare (rate, 512);
        window.readings.clear();
        tuner.attach (&window);

        double phase = 0.0;
        pushTone (tuner, f, cmn::TunerFilter::windowSize, phase);
        ASSERT_TRUE (waitForReadings (window, 1)) << f;

        const double semitones = 12.0 * std::log2 (f / 440.0);
        const auto nearest = std::round (semitones);
        const int expectedNote = ((int) nearest % 12 + 12) % 12;
        const double expectedCents = 100.0 * (semitones - nearest);

        EXPECT_EQ (window.readings[0].note, expectedNote) << f;
        EXPECT_NEAR (window.readings[0].cents, expectedCents, 1.5) << f;
        EXPECT_GT (window.readings[0].level, -40.0f) << f;
        tuner.attach (nullptr);
    }
}

TEST (TunerFilter, SilenceAndOutOfRangeTonesShowNothing)
{
    FakeTuner window;
    cmn::TunerFilter tuner;
    tuner.prepare (rate, 512);

    // Below 20 Hz and above 4000 Hz: never a reading.
    tuner.attach (&window);
    double phase = 0.0;

    for (const double f : { 15.0, 5000.0 })
    {
        pushTone (tuner, f, 2 * cmn::TunerFilter::windowSize, phase);
        settle();
    }

    EXPECT_TRUE (window.readings.empty());

    // A note, then silence: exactly one empty reading.
    pushTone (tuner, 440.0, cmn::TunerFilter::windowSize, phase);
    ASSERT_TRUE (waitForReadings (window, 1));
    EXPECT_EQ (window.readings[0].note, 0);

    pushTone (tuner, 0.0, 3 * cmn::TunerFilter::windowSize, phase);
    settle();
    ASSERT_EQ (window.readings.size(), 2u);
    EXPECT_EQ (window.readings[1].level, -40.0f);
    EXPECT_EQ (window.readings[1].note, -1);
    EXPECT_EQ (window.readings[1].cents, -200);

    // The same note again: a reading; the same note and cents repeated: nothing more.
    pushTone (tuner, 440.0, 3 * cmn::TunerFilter::windowSize, phase);
    settle (250);
    EXPECT_EQ (window.readings.size(), 3u);
}

TEST (TunerFilter, TheWindowsChangesReachTheTuner)
{
    FakeTuner window;
    cmn::TunerFilter tuner;
    tuner.prepare (rate, 512);
    window.mute = true;
    tuner.attach (&window);
    EXPECT_TRUE (tuner.isRunning());
    EXPECT_TRUE (tuner.isOutputMuted());

    double phase = 0.0;
    pushTone (tuner, 440.0, cmn::TunerFilter::windowSize, phase);
    ASSERT_TRUE (waitForReadings (window, 1));
    EXPECT_EQ (window.readings.back().cents, 0);

    // A new reference clears the history and counts from the next reading on.
    window.reference = 442.0f;
    window.mute = false;
    window.sendSynchronousChangeMessage();
    EXPECT_FALSE (tuner.isOutputMuted());
    pushTone (tuner, 440.0, cmn::TunerFilter::windowSize, phase);
    ASSERT_TRUE (waitForReadings (window, 2));
    EXPECT_EQ (window.readings.back().note, 0);
    EXPECT_EQ (window.readings.back().cents, -8);

    // Detached: stopped, and a reading still queued for a window that is gone is dropped.
    tuner.attach (nullptr);
    EXPECT_FALSE (tuner.isRunning());
    EXPECT_FALSE (tuner.isOutputMuted());
    pushTone (tuner, 440.0, cmn::TunerFilter::windowSize, phase);   // ignored while stopped
    settle (60);
    EXPECT_EQ (window.readings.size(), 2u);
}
