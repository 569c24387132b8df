#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class SongDoc;

    /** The document's audio recorder, in the least form the document needs until recording
        exists: whether it records, how many takes it holds and the names of its recording presets. */
    class AudioRecorder
    {
    public:
        explicit AudioRecorder (SongDoc& document);
        virtual ~AudioRecorder();

        bool isRecording() const noexcept                       { return recording; }

        /** Stops a recording in progress. */
        void stop (bool keepTake);

        int getNumTakes() const noexcept                        { return takes; }

        /** The names of the recording presets of the recorder's settings. */
        const juce::StringArray& getRecordingPresets() const noexcept          { return recordingPresets; }
        void setRecordingPresets (const juce::StringArray& presets)             { recordingPresets = presets; }

    private:
        SongDoc& document;
        bool recording = false;
        int takes = 0;
        juce::StringArray recordingPresets;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioRecorder)
    };
}
