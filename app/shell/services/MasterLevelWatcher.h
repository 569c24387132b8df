#pragma once

#include "app/MasterOutputMeter.h"
#include "dsp/LevelWatcher.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace cmn
{
    /** The level watcher of the master output. Its levels are measured elsewhere, by the output
        meter of the program's mixing callback, so it never queues samples nor uses the
        calculation thread: starting and stopping do nothing, and nobody pushes into it.

        Channel 0 is the left side and channel 1 the right; any other channel gives the larger
        level, clipped when either side is.
    */
    class MasterLevelWatcher : public LevelWatcher
    {
    public:
        static constexpr double defaultSampleRate = 44100.0;
        static constexpr int defaultBlockSize = 512;

        MasterLevelWatcher (const juce::String& name, int numChannels, juce::AudioDeviceManager& deviceManager,
                            MasterOutputMeter::Ptr outputMeter = {});

        double getLevel (int channel, bool& clipped) const override;

        /** Sets the rate and block size the device runs at. */
        void prepare (double newSampleRate, int newBlockSize) noexcept    { setAudioFormat (newSampleRate, newBlockSize); }

        juce::AudioDeviceManager& getAudioDeviceManager() const noexcept { return deviceManager; }
        MasterOutputMeter* getMeter() const noexcept                    { return meter.get(); }

    protected:
        void startWatching() override {}
        void stopWatching() override {}

    private:
        juce::AudioDeviceManager& deviceManager;
        MasterOutputMeter::Ptr meter;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterLevelWatcher)
    };
}
