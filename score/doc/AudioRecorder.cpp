#include "score/doc/AudioRecorder.h"

namespace pvl
{
    AudioRecorder::AudioRecorder (SongDoc& doc) : document (doc)
    {
        juce::ignoreUnused (document);
    }

    AudioRecorder::~AudioRecorder() = default;

    void AudioRecorder::stop (bool keepTake)
    {
        if (recording && keepTake)
            ++takes;

        recording = false;
    }
}
