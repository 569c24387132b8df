#include <gtest/gtest.h>

#include "app/shell/services/MasterLevelWatcher.h"

#include <vector>

namespace
{
    struct Meter final : public cmn::LevelWatcher::Subscriber
    {
        juce::Component& getSubscriberComponent() override  { return component; }
        void levelWatcherDeleted (cmn::LevelWatcher& w) override { w.removeMeter (this); }
        juce::Component component;
    };
}

// The master watcher reads the mixing callback's meter: left, right, and the larger of the two.
TEST (MasterLevelWatcher, ReadsTheOutputMeterWithoutTheCalculationThread)
{
    juce::AudioDeviceManager manager;
    cmn::MasterOutputMeter::Ptr outputMeter (new cmn::MasterOutputMeter());
    outputMeter->prepare (44100.0);

    std::vector<float> left (512, 0.25f), right (512, 0.0f);
    right[100] = 1.5f;   // an overload on the right
    float* channels[] = { left.data(), right.data() };
    outputMeter->process (channels, 2, 512);

    cmn::MasterLevelWatcher watcher ("Master output level", 2, manager, outputMeter);
    EXPECT_EQ (watcher.getSampleRate(), 44100.0);
    EXPECT_EQ (watcher.getBlockSize(), 512);

    Meter meter;
    watcher.addMeter (&meter);
    EXPECT_TRUE (watcher.isWatching());
    EXPECT_FALSE (cmn::LevelWatcher::isCalculationThreadRunning());

    struct Case { int channel; double level; bool clipped; };
    const Case cases[] = {
        { 0, outputMeter->getLevel (0), false },
        { 1, outputMeter->getLevel (1), true },
        { 2, juce::jmax (outputMeter->getLevel (0), outputMeter->getLevel (1)), true },
    };

    EXPECT_GT (outputMeter->getLevel (0), 0.0f);

    for (const auto& c : cases)
    {
        bool clipped = ! c.clipped;
        EXPECT_EQ (watcher.getLevel (c.channel, clipped), c.level) << c.channel;
        EXPECT_EQ (clipped, c.clipped) << c.channel;
    }

    cmn::MasterLevelWatcher withoutMeter ("Master output level", 2, manager);
    bool clipped = true;
    EXPECT_EQ (withoutMeter.getLevel (0, clipped), 0.0);
    EXPECT_FALSE (clipped);

    watcher.removeMeter (&meter);
}
