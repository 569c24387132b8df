#include <gtest/gtest.h>

#include "app/LevelMeasurement.h"

#include <vector>

TEST (LevelMeasurement, FollowsPeaksAndDecays)
{
    struct Case
    {
        const char* name;
        float decay;
        std::vector<float> samples;   // fed one at a time
        std::vector<float> levels;    // the level after each
    };

    const Case cases[] = {
        { "decay by half", 0.5f, { 1.0f, 0.0f, 0.0f }, { 1.0f, 0.5f, 0.25f } },
        { "drops to 0 at the threshold", 0.5f, { 0.00015f, 0.0f, 0.0f }, { 0.00015f, 0.000075f, 0.0f } },
        { "a negative peak counts by its magnitude", 0.5f, { 0.1f, -0.8f, 0.2f, -0.3f }, { 0.1f, 0.8f, 0.4f, 0.2f } },
        { "a louder sample replaces a decaying level", 0.9f, { 0.5f, 0.2f, -0.6f }, { 0.5f, 0.45f, 0.6f } },
    };

    for (const auto& c : cases)
    {
        pvl::LevelMeasurement meter (c.decay);
        for (size_t i = 0; i < c.samples.size(); ++i)
        {
            meter.update (1, &c.samples[i]);
            EXPECT_FLOAT_EQ (meter.getLevel(), c.levels[i]) << c.name << ", sample " << i;
        }
    }
}

TEST (LevelMeasurement, BlockOfSamplesKeepsItsPeak)
{
    pvl::LevelMeasurement meter (0.9999f);
    const float block[] = { 0.2f, -0.9f, 0.1f, 0.3f };
    meter.update (4, block);
    EXPECT_NEAR (meter.getLevel(), 0.9f * 0.9999f * 0.9999f, 1e-6);
}

TEST (LevelMeasurement, SilenceWithoutSamplesDecays)
{
    pvl::LevelMeasurement meter (0.5f);
    const float one = 1.0f, small = 0.00015f;

    meter.update (1, &one);
    meter.update (3, nullptr);
    EXPECT_FLOAT_EQ (meter.getLevel(), 0.125f);

    meter.update (0, nullptr);
    EXPECT_FLOAT_EQ (meter.getLevel(), 0.125f);

    meter.takeLevel();
    meter.update (1, &small);
    meter.update (1, nullptr);
    EXPECT_FLOAT_EQ (meter.getLevel(), 0.000075f);  // the count ran out before the threshold
    meter.update (5, nullptr);
    EXPECT_EQ (meter.getLevel(), 0.0f);
}

TEST (LevelMeasurement, TakeLevelAnswersAndClears)
{
    pvl::LevelMeasurement meter (0.5f);
    const float sample = -0.7f;
    meter.update (1, &sample);
    EXPECT_FLOAT_EQ (meter.takeLevel(), 0.7f);
    EXPECT_EQ (meter.getLevel(), 0.0f);
    EXPECT_EQ (meter.takeLevel(), 0.0f);
}
