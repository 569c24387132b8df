#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class SongDoc;

    /** The document's audio recorder, in the least form the document needs until recording
        exists: whether it records, for how long, how many takes it holds and the names of its
        recording presets; listeners hear of every change of state and of the elapsed time.

        Message thread.
    */
    class AudioRecorder
    {
    public:
        /** Told of the recorder's changes, on the message thread. */
        class Listener
        {
        public:
            virtual ~Listener() = default;

            virtual void recordingStarted (AudioRecorder&) = 0;
            virtual void recordingStopped (AudioRecorder&) = 0;

            /** The elapsed time moved on (read it with getElapsedSeconds). */
            virtual void recordingProgress (AudioRecorder&) = 0;

            /** A take was added to or removed from the history. */
            virtual void historyChanged (AudioRecorder&) = 0;
        };

        explicit AudioRecorder (SongDoc& document);
        virtual ~AudioRecorder();

        bool isRecording() const noexcept                       { return recording; }

        /** Starts a recording from 0 seconds; nothing while one runs. */
        void start();

        /** Stops a recording in progress. */
        void stop (bool keepTake);

        /** Whole seconds recorded so far. */
        int getElapsedSeconds() const noexcept                  { return elapsedSeconds; }

        /** Moves the elapsed time of a running recording on and tells the listeners. */
        void setElapsedSeconds (int seconds);

        int getNumTakes() const noexcept                        { return takes; }

        /** The names of the recording presets of the recorder's settings. */
        const juce::StringArray& getRecordingPresets() const noexcept          { return recordingPresets; }
        void setRecordingPresets (const juce::StringArray& presets)             { recordingPresets = presets; }

        /** Adds a listener unless present; removes one by identity. */
        void addListener (Listener* listener)                   { listeners.add (listener); }
        void removeListener (Listener* listener)                { listeners.remove (listener); }

    private:
        SongDoc& document;
        bool recording = false;
        int elapsedSeconds = 0;
        int takes = 0;
        juce::StringArray recordingPresets;
        juce::ListenerList<Listener> listeners;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioRecorder)
    };
}
