#include <gtest/gtest.h>

#include "dsp/LevelMeter.h"

#include <vector>

TEST (LevelMeter, PeakFollowerRisesAtOnceAndFallsToZero)
{
    pvl::LevelMeter meter;
    EXPECT_TRUE (meter.isActive());

    // Samples equal to the level do not count as louder: the level alternately decays one step
    // and comes back.
    const float half[] = { 0.5f, 0.5f, 0.5f };
    meter.process (half, 1);
    EXPECT_EQ (meter.getLevel (0), 0.5);
    meter.process (half + 1, 1);
    EXPECT_EQ (meter.getLevel (0), 0.5 * 0.99996);
    meter.process (half + 2, 1);
    EXPECT_EQ (meter.getLevel (0), 0.5);

    // Magnitude, limited to full scale.
    const float loud = -1.5f;
    meter.process (&loud, 1);
    EXPECT_EQ (meter.getLevel (0), 1.0);
    EXPECT_EQ (meter.getLevel (1), 0.0);    // a one-channel meter
    EXPECT_EQ (meter.getLevel (-1), 0.0);

    // From 1.0, 172,691 silent samples leave it just below 0.001; the next makes it 0.
    std::vector<float> silence (172691, 0.0f);
    meter.process (silence.data(), (int) silence.size());
    EXPECT_GT (meter.getLevel (0), 0.0);
    EXPECT_LT (meter.getLevel (0), 0.001);

    // No samples: the level stays.
    const auto held = meter.getLevel (0);
    meter.process (silence.data(), 0);
    EXPECT_EQ (meter.getLevel (0), held);

    meter.process (silence.data(), 1);
    EXPECT_EQ (meter.getLevel (0), 0.0);
}

TEST (LevelMeter, InactiveMeterIgnoresSamplesAndReadsZero)
{
    pvl::LevelMeter meter;
    const float loud = 0.8f;
    meter.process (&loud, 1);
    meter.setActive (false);
    EXPECT_EQ (meter.getLevel (0), 0.0);
    meter.process (&loud, 1);
    meter.setActive (true);
    EXPECT_EQ (meter.getLevel (0), 0.0);     // restarts from 0, the ignored block left nothing
    meter.measure (&loud, 1);
    EXPECT_EQ (meter.getLevel (0), (double) loud);
}
