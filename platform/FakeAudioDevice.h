#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace plat
{
    /** An audio device without hardware, so that audio code runs in tests and on machines
        without a sound card.

        It behaves towards its callback as JUCE's real devices do: audioDeviceAboutToStart from
        start(), audioDeviceStopped from stop() once no block is running any more, and
        audioDeviceError when a failure is signalled, after which it delivers no more blocks.

        In threaded mode it runs the blocks from its own thread between open() and close(),
        paced by the sample rate and block size (or as fast as it can). In stepped mode it has
        no thread: every processBlock() call runs exactly one block on the caller's thread.
        The input it delivers is silence unless a source is set; the output can be captured.

        Buffers given to the input source and kept by the capture have one channel for each
        of the device's channels (active or not), so a test addresses them by channel number.
    */
    class FakeAudioDevice final : public juce::AudioIODevice
    {
    public:
        /** How the blocks are driven. */
        enum class Mode
        {
            threaded,   ///< from the device's own thread
            stepped     ///< one block per processBlock() call
        };

        /** What the device offers and how it runs. */
        struct Options
        {
            Mode mode = Mode::threaded;
            int numInputChannels = 2;
            int numOutputChannels = 2;
            /** The rates and sizes listed to a juce::AudioDeviceManager, which only picks from
                these; open() itself runs any positive rate and any size up to maxBlockSize. */
            juce::Array<double> sampleRates { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0 };
            juce::Array<int> bufferSizes { 16, 32, 64, 128, 256, 441, 480, 512, 1024, 2048, 4096 };
            int defaultBufferSize = 512;
            /** Threaded mode: one block per block duration of real time; false runs them back to back. */
            bool realTimePacing = true;
        };

        /** Fills the input for the next block: a buffer with one channel per device input and the
            block's length, cleared beforehand, and the number of the block's first sample since
            the device opened. Runs on the thread that runs the block. */
        using InputSource = std::function<void (juce::AudioBuffer<float>& input, juce::int64 firstSample)>;

        /** The largest block size open() accepts. */
        static constexpr int maxBlockSize = 65536;

        FakeAudioDevice (const juce::String& deviceName, const juce::String& typeName, const Options& options);
        ~FakeAudioDevice() override;

        //==============================================================================
        juce::StringArray getOutputChannelNames() override;
        juce::StringArray getInputChannelNames() override;
        juce::Array<double> getAvailableSampleRates() override      { return options.sampleRates; }
        juce::Array<int> getAvailableBufferSizes() override         { return options.bufferSizes; }
        int getDefaultBufferSize() override                         { return options.defaultBufferSize; }

        juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                           double sampleRate, int bufferSizeSamples) override;
        void close() override;
        bool isOpen() override                                      { return opened; }
        void start (juce::AudioIODeviceCallback* callback) override;
        void stop() override;
        bool isPlaying() override;
        juce::String getLastError() override;

        int getCurrentBufferSizeSamples() override                  { return blockSize; }
        double getCurrentSampleRate() override                      { return sampleRate; }
        int getCurrentBitDepth() override                           { return 32; }
        juce::BigInteger getActiveOutputChannels() const override   { return activeOutputs; }
        juce::BigInteger getActiveInputChannels() const override    { return activeInputs; }
        int getOutputLatencyInSamples() override                    { return 0; }
        int getInputLatencyInSamples() override                     { return 0; }

        //==============================================================================
        /** How the blocks are driven. */
        Mode getMode() const noexcept                               { return options.mode; }

        /** Stepped mode: runs one block on this thread. Answers false when the device is not
            open, is threaded, or has failed. */
        bool processBlock();

        /** Stepped mode: runs up to the given number of blocks; answers how many ran. */
        int processBlocks (int numBlocks);

        /** Blocks run since the device was opened (with or without a callback). */
        juce::int64 getNumBlocksProcessed() const noexcept          { return blocksProcessed.load(); }

        /** Samples per channel run since the device was opened. */
        juce::int64 getNumSamplesProcessed() const noexcept         { return samplesProcessed.load(); }

        /** Waits until at least the given number of blocks has run since opening, or the
            device has stopped running blocks, or the time is up; answers whether they ran. */
        bool waitForBlocks (juce::int64 numBlocks, int timeoutMs);

        //==============================================================================
        /** Sets where the input comes from; nullptr gives silence. */
        void setInputSource (InputSource source);

        /** Feeds the input from a copy of the buffer (channel n to device input n), once or looped,
            starting with the next block; silence after its end when not looped. */
        void setInputBuffer (const juce::AudioBuffer<float>& buffer, bool loop = false);

        /** Starts keeping the output, up to the given number of samples per channel; what was
            kept before is dropped. The space is reserved here, never on the audio thread. */
        void startCapture (int maxSamples);

        /** A copy of the output kept since startCapture: one channel per device output. */
        juce::AudioBuffer<float> getCapturedOutput() const;

        /** Samples per channel kept since startCapture. */
        int getNumCapturedSamples() const;

        //==============================================================================
        /** Fails as a device that was unplugged would: the error goes to the callback's
            audioDeviceError (on the device's thread when threaded) and no more blocks run
            until the device is opened again. */
        void signalError (const juce::String& message);

    private:
        /** Runs one block; answers false when the device cannot run blocks any more. */
        bool runBlock();
        void runThread();
        void stopThread();
        void noteBlockFinished();

        const Options options;

        std::atomic<bool> opened { false }, started { false }, failed { false };
        double sampleRate = 0.0;
        int blockSize = 0;
        juce::BigInteger activeInputs, activeOutputs;

        // Held while a block runs, so that once stop() has swapped the callback out under it,
        // no call into the old callback is still going on.
        mutable std::mutex callbackLock;
        juce::AudioIODeviceCallback* callback = nullptr;
        InputSource inputSource;
        juce::AudioBuffer<float> inputBuffer, outputBuffer, captureBuffer;
        juce::Array<const float*> inputPointers;
        juce::Array<float*> outputPointers;
        int capturedSamples = 0;
        bool capturing = false;
        juce::String lastError, pendingError;

        std::atomic<juce::int64> blocksProcessed { 0 }, samplesProcessed { 0 };
        std::mutex progressLock;
        std::condition_variable progressChanged;

        std::thread thread;
        std::atomic<bool> threadShouldStop { false };
        std::atomic<bool> threadRunning { false };
        std::atomic<bool> errorPending { false };
        std::mutex wakeLock;
        std::condition_variable wakeUp;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FakeAudioDevice)
    };
}
