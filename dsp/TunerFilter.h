#pragma once

#include "dsp/FloatRingBuffer.h"
#include "dsp/PitchCalculator.h"
#include "dsp/TunerInterface.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

namespace cmn
{
    /** The tuner of the modelling side. The owner feeds it the guitar input from the audio thread;
        its thread "TunerThread" takes a window of 4096 samples every 20 ms when enough have
        arrived, estimates frequency and level, turns an accepted frequency into a note (one of
        the twelve semitones counted from the reference note) and a deviation in cents, smooths
        the cents over the last readings and posts every change to the attached interface on the
        message thread.

        The sample ring lives as long as the filter. Starting, a new reference and the clearing
        of the history are requests that the thread applies between windows, so the audio
        thread and the analysis never meet a ring or a table being replaced.
    */
    class TunerFilter : private juce::ChangeListener,
                        private juce::Thread
    {
    public:
        static constexpr int ringCapacity = 64000;
        static constexpr int windowSize = PitchCalculator::windowSize;
        static constexpr int passIntervalMs = 20;
        static constexpr int historySize = 16;
        static constexpr float jumpLimit = 10.0f;
        static constexpr float noLevel = -40.0f;
        static constexpr int noNote = -1;
        static constexpr int noCents = -200;
        static constexpr float defaultReference = 440.0f;

        TunerFilter();
        ~TunerFilter() override;

        /** Attaches the window (null detaches); attaching starts the tuner, detaching stops it. */
        void attach (TunerInterface* tunerInterface);

        /** The owner's rate and block size; restarts the tuner when a window is attached. */
        void prepare (double sampleRate, int blockSize);

        void start();
        void stop();

        /** Audio thread: the sum of two channels goes to the analysis. Any length. */
        void pushStereo (const float* left, const float* right, int numSamples) noexcept;

        /** Audio thread: one channel goes to the analysis. */
        void pushMono (const float* samples, int numSamples) noexcept;

        bool isOutputMuted() const noexcept         { return muteOutput.load() != 0; }
        bool isRunning() const noexcept             { return running.load() != 0; }

        /** The note (0..11 from the reference note) and the cents (-50..+50) of a frequency. */
        struct NoteTable
        {
            explicit NoteTable (float reference = defaultReference);
            void findNote (float frequency, int& note, float& cents) const;

            float reference;
            std::array<float, 12> frequencies {};
            std::array<float, 12> logarithms {};
        };

    private:
        void changeListenerCallback (juce::ChangeBroadcaster*) override;
        void run() override;
        void analyse (const float* window);
        void publish (float level, int note, int cents);
        void stopThreadCooperatively();

        std::atomic<int> running { 0 };
        std::atomic<int> muteOutput { 0 };
        double sampleRate = 0.0;
        int blockSize = 0;

        FloatRingBuffer ring { ringCapacity };
        std::unique_ptr<PitchCalculator> calculator;   // replaced only while the thread is stopped

        // Requests from the message thread, applied by the thread between windows.
        std::atomic<float> pendingReference { defaultReference };
        std::atomic<bool> referenceChanged { false };

        // The thread's own state.
        NoteTable notes;
        std::array<float, historySize> history {};
        int historyCount = 0;
        int historyPosition = 0;
        float lastLevel = noLevel;
        int lastNote = noNote;
        int lastCents = noCents;

        std::array<float, 256> sumChunk {};
        juce::WeakReference<TunerInterface> tunerInterface;
        TunerInterface* listenedTo = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerFilter)
    };
}
