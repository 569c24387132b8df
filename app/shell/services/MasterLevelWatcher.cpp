#include "app/shell/services/MasterLevelWatcher.h"

namespace cmn
{
    MasterLevelWatcher::MasterLevelWatcher (const juce::String& watcherName, int channels,
                                            juce::AudioDeviceManager& manager, MasterOutputMeter::Ptr outputMeter)
        : LevelWatcher (watcherName, channels), deviceManager (manager), meter (std::move (outputMeter))
    {
        setAudioFormat (defaultSampleRate, defaultBlockSize);
    }

    double MasterLevelWatcher::getLevel (int channel, bool& clipped) const
    {
        if (meter == nullptr)
        {
            clipped = false;
            return 0.0;
        }

        if (juce::isPositiveAndBelow (channel, MasterOutputMeter::numMeteredChannels))
        {
            clipped = meter->getOverloadCounter (channel) > 0;
            return meter->getLevel (channel);
        }

        clipped = meter->getOverloadCounter (0) > 0 || meter->getOverloadCounter (1) > 0;
        return juce::jmax (meter->getLevel (0), meter->getLevel (1));
    }
}
