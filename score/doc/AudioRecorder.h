#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class SongDoc;

    /** The document's audio recorder, in the least form the document needs until recording
        exists: whether it records and how many takes it holds. */
    class AudioRecorder
    {
    public:
        explicit AudioRecorder (SongDoc& document);
        virtual ~AudioRecorder();

        bool isRecording() const noexcept                       { return recording; }

        /** Stops a recording in progress. */
        void stop (bool keepTake);

        int getNumTakes() const noexcept                        { return takes; }

    private:
        SongDoc& document;
        bool recording = false;
        int takes = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioRecorder)
    };
}
