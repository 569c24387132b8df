#include "dsp/LevelWatcher.h"

namespace cmn
{
    LevelWatcher::LevelWatcher (const juce::String& watcherName, int channels)
        : name (watcherName), numChannels (juce::jlimit (1, maxChannels, channels))
    {
    }

    LevelWatcher::~LevelWatcher() = default;

    void LevelWatcher::setAudioFormat (double newSampleRate, int newBlockSize)
    {
        sampleRate = newSampleRate;
        blockSize = newBlockSize;
    }

    void LevelWatcher::pushSamples (const juce::AudioBuffer<float>& buffer) noexcept
    {
        if (watching.load() != 1 || buffer.getNumChannels() == 0 || buffer.getNumSamples() == 0)
            return;

        silenceSent = false;
    }

    void LevelWatcher::pushSilence() noexcept
    {
        silenceSent = true;
    }

    double LevelWatcher::getLevel (int, bool& clipped) const
    {
        clipped = false;
        return 0.0;
    }
}
