#include "app/shell/services/MasterLevelWatcher.h"

namespace cmn
{
    MasterLevelWatcher::MasterLevelWatcher (const juce::String& watcherName, int channels, juce::AudioDeviceManager& manager)
        : name (watcherName), numChannels (channels), deviceManager (manager)
    {
    }

    float MasterLevelWatcher::getLevel (int, bool& flag) const
    {
        flag = false;
        return 0.0f;
    }

    void MasterLevelWatcher::prepare (double newSampleRate, int newBlockSize) noexcept
    {
        sampleRate = newSampleRate;
        blockSize = newBlockSize;
    }
}
