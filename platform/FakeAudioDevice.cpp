#include "platform/FakeAudioDevice.h"

#include <chrono>
#include <cmath>

#include <pthread.h>

namespace plat
{
    namespace
    {
        // Past this much lateness (a debugger stop, a loaded machine) the paced thread starts
        // counting afresh instead of running a burst of blocks to catch up.
        constexpr auto maxPacingLag = std::chrono::milliseconds (200);

        juce::StringArray makeChannelNames (const juce::String& stem, int count)
        {
            juce::StringArray names;
            for (int i = 0; i < count; ++i)
                names.add (stem + " " + juce::String (i + 1));
            return names;
        }

        void clearChannels (juce::AudioBuffer<float>& buffer)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                juce::FloatVectorOperations::clear (buffer.getWritePointer (ch), buffer.getNumSamples());
        }

        juce::BigInteger limitChannels (const juce::BigInteger& requested, int available)
        {
            auto result = requested;
            const int highest = result.getHighestBit();
            if (highest >= available)
                result.setRange (available, highest - available + 1, false);
            return result;
        }
    }

    FakeAudioDevice::FakeAudioDevice (const juce::String& deviceName, const juce::String& typeName,
                                      const Options& deviceOptions)
        : juce::AudioIODevice (deviceName, typeName), options (deviceOptions)
    {
    }

    FakeAudioDevice::~FakeAudioDevice()
    {
        close();
    }

    juce::StringArray FakeAudioDevice::getOutputChannelNames()   { return makeChannelNames ("Output", options.numOutputChannels); }
    juce::StringArray FakeAudioDevice::getInputChannelNames()    { return makeChannelNames ("Input", options.numInputChannels); }

    //==============================================================================
    juce::String FakeAudioDevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                                        double newSampleRate, int bufferSizeSamples)
    {
        close();

        if (newSampleRate <= 0.0)
        {
            newSampleRate = 44100.0;
            for (auto rate : options.sampleRates)
                if (rate >= 44100.0) { newSampleRate = rate; break; }
        }

        if (bufferSizeSamples <= 0)
            bufferSizeSamples = options.defaultBufferSize;

        const std::lock_guard<std::mutex> lock (callbackLock);
        lastError.clear();
        pendingError.clear();
        failed = false;

        if (! std::isfinite (newSampleRate) || newSampleRate <= 0.0)
            lastError = "unsupported sample rate";
        else if (bufferSizeSamples > maxBlockSize)
            lastError = "unsupported block size " + juce::String (bufferSizeSamples);

        activeInputs = limitChannels (inputChannels, options.numInputChannels);
        activeOutputs = limitChannels (outputChannels, options.numOutputChannels);

        if (lastError.isEmpty() && activeInputs.isZero() && activeOutputs.isZero())
            lastError = "no channels";

        if (lastError.isNotEmpty())
            return lastError;

        sampleRate = newSampleRate;
        blockSize = bufferSizeSamples;

        inputBuffer.setSize (options.numInputChannels, blockSize);
        outputBuffer.setSize (options.numOutputChannels, blockSize);
        inputPointers.clearQuick();
        outputPointers.clearQuick();

        for (int i = 0; i < options.numInputChannels; ++i)
            if (activeInputs[i])
                inputPointers.add (inputBuffer.getReadPointer (i));

        for (int i = 0; i < options.numOutputChannels; ++i)
            if (activeOutputs[i])
                outputPointers.add (outputBuffer.getWritePointer (i));

        blocksProcessed = 0;
        samplesProcessed = 0;
        opened = true;

        if (options.mode == Mode::threaded)
        {
            threadShouldStop = false;
            threadRunning = true;
            thread = std::thread ([this] { runThread(); });
        }

        return {};
    }

    void FakeAudioDevice::close()
    {
        stop();
        stopThread();
        opened = false;
    }

    void FakeAudioDevice::start (juce::AudioIODeviceCallback* newCallback)
    {
        if (! opened)
            newCallback = nullptr;

        if (newCallback != nullptr)
            newCallback->audioDeviceAboutToStart (this);

        {
            const std::lock_guard<std::mutex> lock (callbackLock);
            callback = newCallback;
        }

        started = newCallback != nullptr;
    }

    void FakeAudioDevice::stop()
    {
        juce::AudioIODeviceCallback* previous = nullptr;

        {
            // Waits for a running block to finish, so the callback hears nothing after this.
            const std::lock_guard<std::mutex> lock (callbackLock);
            previous = callback;
            callback = nullptr;
        }

        started = false;

        if (previous != nullptr)
            previous->audioDeviceStopped();
    }

    bool FakeAudioDevice::isPlaying()
    {
        return started && ! failed;
    }

    juce::String FakeAudioDevice::getLastError()
    {
        const std::lock_guard<std::mutex> lock (callbackLock);
        return lastError;
    }

    //==============================================================================
    bool FakeAudioDevice::processBlock()
    {
        if (options.mode != Mode::stepped)
        {
            jassertfalse;   // a threaded device runs its blocks itself
            return false;
        }

        return runBlock();
    }

    int FakeAudioDevice::processBlocks (int numBlocks)
    {
        int done = 0;
        while (done < numBlocks && processBlock())
            ++done;
        return done;
    }

    bool FakeAudioDevice::waitForBlocks (juce::int64 numBlocks, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock (progressLock);
        progressChanged.wait_for (lock, std::chrono::milliseconds (juce::jmax (0, timeoutMs)), [&]
        {
            return blocksProcessed.load() >= numBlocks || ! threadRunning.load();
        });
        return blocksProcessed.load() >= numBlocks;
    }

    bool FakeAudioDevice::runBlock()
    {
        {
            const std::lock_guard<std::mutex> lock (callbackLock);

            if (! opened || failed)
                return false;

            if (errorPending.exchange (false))
            {
                failed = true;
                lastError = pendingError;

                if (callback != nullptr)
                    callback->audioDeviceError (lastError);
            }
            else
            {
                // Zeroed through the raw pointers: AudioBuffer::clear() would mark the buffers
                // clear, and a later copyFrom would then skip what the callback wrote into them.
                clearChannels (inputBuffer);
                if (inputSource)
                    inputSource (inputBuffer, samplesProcessed.load());

                // Real devices hand over whatever the buffer held; silence makes a callback that
                // forgets to write its output show up as silence rather than as an echo.
                clearChannels (outputBuffer);

                if (callback != nullptr)
                    callback->audioDeviceIOCallbackWithContext (inputPointers.getRawDataPointer(), inputPointers.size(),
                                                                outputPointers.getRawDataPointer(), outputPointers.size(),
                                                                blockSize, {});

                if (capturing)
                {
                    const int n = juce::jmin (blockSize, captureBuffer.getNumSamples() - capturedSamples);
                    for (int ch = 0; ch < options.numOutputChannels && n > 0; ++ch)
                        captureBuffer.copyFrom (ch, capturedSamples, outputBuffer, ch, 0, n);
                    capturedSamples += juce::jmax (0, n);
                }

                samplesProcessed += blockSize;
                ++blocksProcessed;
            }
        }

        noteBlockFinished();
        return ! failed;
    }

    void FakeAudioDevice::noteBlockFinished()
    {
        // Taking the lock between the change and the notification keeps a waiter from missing it.
        { const std::lock_guard<std::mutex> lock (progressLock); }
        progressChanged.notify_all();
    }

    void FakeAudioDevice::runThread()
    {
        pthread_setname_np (pthread_self(), "FakeAudioDevice");

        using Clock = std::chrono::steady_clock;
        const auto blockDuration = std::chrono::duration_cast<Clock::duration> (
            std::chrono::duration<double> ((double) blockSize / sampleRate));

        auto nextBlockTime = Clock::now();

        while (! threadShouldStop.load())
        {
            if (! runBlock())
                break;

            if (! options.realTimePacing)
            {
                std::this_thread::yield();
                continue;
            }

            nextBlockTime += blockDuration;
            const auto now = Clock::now();
            if (now - nextBlockTime > maxPacingLag)
                nextBlockTime = now;

            std::unique_lock<std::mutex> lock (wakeLock);
            wakeUp.wait_until (lock, nextBlockTime, [this] { return threadShouldStop.load() || errorPending.load(); });
        }

        threadRunning = false;
        noteBlockFinished();
    }

    void FakeAudioDevice::stopThread()
    {
        if (! thread.joinable())
            return;

        {
            const std::lock_guard<std::mutex> lock (wakeLock);
            threadShouldStop = true;
        }

        wakeUp.notify_all();
        thread.join();
        threadRunning = false;
    }

    //==============================================================================
    void FakeAudioDevice::setInputSource (InputSource source)
    {
        const std::lock_guard<std::mutex> lock (callbackLock);
        inputSource = std::move (source);
    }

    void FakeAudioDevice::setInputBuffer (const juce::AudioBuffer<float>& buffer, bool loop)
    {
        auto data = std::make_shared<const juce::AudioBuffer<float>> (buffer);

        const std::lock_guard<std::mutex> lock (callbackLock);
        const auto startSample = samplesProcessed.load();

        inputSource = [data, loop, startSample] (juce::AudioBuffer<float>& input, juce::int64 firstSample)
        {
            const auto length = (juce::int64) data->getNumSamples();
            const int channels = juce::jmin (input.getNumChannels(), data->getNumChannels());

            if (length == 0 || channels == 0)
                return;

            for (int done = 0; done < input.getNumSamples();)
            {
                auto position = firstSample + done - startSample;

                if (loop)
                    position %= length;
                else if (position >= length)
                    break;

                const int n = (int) juce::jmin ((juce::int64) (input.getNumSamples() - done), length - position);

                for (int ch = 0; ch < channels; ++ch)
                    input.copyFrom (ch, done, *data, ch, (int) position, n);

                done += n;
            }
        };
    }

    void FakeAudioDevice::startCapture (int maxSamples)
    {
        const std::lock_guard<std::mutex> lock (callbackLock);
        captureBuffer.setSize (options.numOutputChannels, juce::jmax (0, maxSamples));
        clearChannels (captureBuffer);
        capturedSamples = 0;
        capturing = true;
    }

    juce::AudioBuffer<float> FakeAudioDevice::getCapturedOutput() const
    {
        const std::lock_guard<std::mutex> lock (callbackLock);
        juce::AudioBuffer<float> result (options.numOutputChannels, capturedSamples);

        for (int ch = 0; ch < options.numOutputChannels && capturedSamples > 0; ++ch)
            result.copyFrom (ch, 0, captureBuffer, ch, 0, capturedSamples);

        return result;
    }

    int FakeAudioDevice::getNumCapturedSamples() const
    {
        const std::lock_guard<std::mutex> lock (callbackLock);
        return capturedSamples;
    }

    //==============================================================================
    void FakeAudioDevice::signalError (const juce::String& message)
    {
        if (options.mode == Mode::threaded && threadRunning.load())
        {
            {
                const std::lock_guard<std::mutex> lock (callbackLock);
                pendingError = message;
            }

            {
                const std::lock_guard<std::mutex> lock (wakeLock);
                errorPending = true;
            }

            wakeUp.notify_all();
            return;
        }

        {
            const std::lock_guard<std::mutex> lock (callbackLock);
            lastError = message;

            if (opened && ! failed)
            {
                failed = true;

                if (callback != nullptr)
                    callback->audioDeviceError (message);
            }
        }

        noteBlockFinished();
    }
}
