#include "score/doc/AudioRecorder.h"

namespace pvl
{
    AudioRecorder::AudioRecorder (SongDoc& doc) : document (doc)
    {
        juce::ignoreUnused (document);
    }

    AudioRecorder::~AudioRecorder() = default;

    void AudioRecorder::start()
    {
        if (recording)
            return;

        recording = true;
        elapsedSeconds = 0;
        listeners.call ([this] (Listener& l) { l.recordingStarted (*this); });
    }

    void AudioRecorder::stop (bool keepTake)
    {
        if (! recording)
            return;

        recording = false;
        listeners.call ([this] (Listener& l) { l.recordingStopped (*this); });

        if (keepTake)
        {
            ++takes;
            listeners.call ([this] (Listener& l) { l.historyChanged (*this); });
        }
    }

    void AudioRecorder::setElapsedSeconds (int seconds)
    {
        if (! recording)
            return;

        elapsedSeconds = juce::jmax (0, seconds);
        listeners.call ([this] (Listener& l) { l.recordingProgress (*this); });
    }
}
