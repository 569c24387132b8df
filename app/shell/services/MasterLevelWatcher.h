#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace cmn
{
    /** The level watcher of the master output, in the least form the application shell needs: it
        is made with a name, a channel count and the audio device manager, keeps the rate and
        block size it was prepared with (44100 and 512 until then) and answers a level query that
        a subclass may replace.

        The common DSP's own implementation (dsp/) replaces this one with the metering thread.
    */
    class MasterLevelWatcher
    {
    public:
        static constexpr double defaultSampleRate = 44100.0;
        static constexpr int defaultBlockSize = 512;

        MasterLevelWatcher (const juce::String& name, int numChannels, juce::AudioDeviceManager& deviceManager);
        virtual ~MasterLevelWatcher() = default;

        /** The level of a channel and its flag; without a source of levels, 0 and false. */
        virtual float getLevel (int channel, bool& flag) const;

        /** Sets the rate and block size the device runs at. */
        void prepare (double newSampleRate, int newBlockSize) noexcept;

        const juce::String& getName() const noexcept                    { return name; }
        int getNumChannels() const noexcept                             { return numChannels; }
        double getSampleRate() const noexcept                           { return sampleRate; }
        int getBlockSize() const noexcept                               { return blockSize; }
        juce::AudioDeviceManager& getAudioDeviceManager() const noexcept { return deviceManager; }

    private:
        const juce::String name;
        const int numChannels;
        juce::AudioDeviceManager& deviceManager;
        double sampleRate = defaultSampleRate;
        int blockSize = defaultBlockSize;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterLevelWatcher)
    };
}
