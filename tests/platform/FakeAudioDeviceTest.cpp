#include "platform/FakeAudioDeviceType.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace
{
    using plat::FakeAudioDevice;
    using plat::FakeAudioDeviceType;

    /** Records what a device does to its callback; writes a constant, or echoes the input. */
    class RecordingCallback final : public juce::AudioIODeviceCallback
    {
    public:
        void audioDeviceIOCallbackWithContext (const float* const* ins, int numIns, float* const* outs, int numOuts,
                                               int numSamples, const juce::AudioIODeviceCallbackContext&) override
        {
            if (stopped.load() > 0)
                calledAfterStop = true;

            {
                const std::lock_guard<std::mutex> lock (mutex);
                callbackThread = std::this_thread::get_id();
                lastNumSamples = numSamples;
                lastNumIns = numIns;
                lastNumOuts = numOuts;
                if (numSamples != expectedBlockSize)
                    wrongSizeSeen = true;
            }

            for (int ch = 0; ch < numOuts; ++ch)
            {
                if (echoInput && ch < numIns)
                    juce::FloatVectorOperations::copy (outs[ch], ins[ch], numSamples);
                else
                    juce::FloatVectorOperations::fill (outs[ch], outputValue, numSamples);
            }

            ++blocks;
        }

        void audioDeviceAboutToStart (juce::AudioIODevice* device) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            startedRate = device->getCurrentSampleRate();
            startedBlockSize = device->getCurrentBufferSizeSamples();
            expectedBlockSize = startedBlockSize;
            ++aboutToStart;
        }

        void audioDeviceStopped() override   { ++stopped; }

        void audioDeviceError (const juce::String& message) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            lastError = message;
            errorThread = std::this_thread::get_id();
            ++errors;
        }

        std::atomic<int> aboutToStart { 0 }, stopped { 0 }, blocks { 0 }, errors { 0 };
        std::atomic<bool> calledAfterStop { false }, wrongSizeSeen { false };
        std::mutex mutex;
        double startedRate = 0.0;
        int startedBlockSize = 0, expectedBlockSize = 0;
        int lastNumSamples = 0, lastNumIns = -1, lastNumOuts = -1;
        juce::String lastError;
        std::thread::id callbackThread, errorThread;
        float outputValue = 0.25f;
        bool echoInput = false;
    };

    FakeAudioDevice::Options stepped (int ins = 2, int outs = 2)
    {
        FakeAudioDevice::Options o;
        o.mode = FakeAudioDevice::Mode::stepped;
        o.numInputChannels = ins;
        o.numOutputChannels = outs;
        return o;
    }

    FakeAudioDevice::Options threaded (bool paced = true)
    {
        FakeAudioDevice::Options o;
        o.mode = FakeAudioDevice::Mode::threaded;
        o.realTimePacing = paced;
        return o;
    }

    std::unique_ptr<FakeAudioDevice> makeDevice (const FakeAudioDevice::Options& options)
    {
        FakeAudioDeviceType type (options);
        auto* device = type.createDevice (FakeAudioDeviceType::defaultDeviceName, FakeAudioDeviceType::defaultDeviceName);
        return std::unique_ptr<FakeAudioDevice> (dynamic_cast<FakeAudioDevice*> (device));
    }

    juce::BigInteger channels (int mask)
    {
        juce::BigInteger b;
        b = mask;
        return b;
    }

    //==============================================================================
    TEST (FakeAudioDevice, StepModeDeliversExactlyTheBlocksAskedFor)
    {
        RecordingCallback cb;   // outlives the device, which calls it until closed
        auto device = makeDevice (stepped());
        ASSERT_NE (device, nullptr);
        ASSERT_EQ (device->open (channels (3), channels (3), 48000.0, 256), "");

        device->start (&cb);
        EXPECT_EQ (cb.aboutToStart, 1);
        EXPECT_EQ (cb.startedRate, 48000.0);
        EXPECT_EQ (cb.startedBlockSize, 256);
        EXPECT_TRUE (device->isPlaying());
        EXPECT_EQ (cb.blocks, 0);   // nothing runs until asked

        EXPECT_EQ (device->processBlocks (7), 7);
        EXPECT_EQ (cb.blocks, 7);
        EXPECT_FALSE (cb.wrongSizeSeen);
        EXPECT_EQ (cb.lastNumIns, 2);
        EXPECT_EQ (cb.lastNumOuts, 2);
        EXPECT_EQ (cb.callbackThread, std::this_thread::get_id());
        EXPECT_EQ (device->getNumSamplesProcessed(), 7 * 256);

        device->stop();
        EXPECT_EQ (cb.stopped, 1);
        EXPECT_FALSE (device->isPlaying());

        // The device still runs (as hardware would) but the stopped callback hears nothing.
        EXPECT_EQ (device->processBlocks (3), 3);
        EXPECT_EQ (cb.blocks, 7);
        EXPECT_FALSE (cb.calledAfterStop);

        device->close();
        EXPECT_FALSE (device->isOpen());
        EXPECT_FALSE (device->processBlock());
        EXPECT_EQ (cb.stopped, 1);
    }

    TEST (FakeAudioDevice, OpensOnlyTheChannelsItHas)
    {
        struct Case { int inputMask, outputMask, expectedIns, expectedOuts; };
        const Case cases[] =
        {
            { 0b1111, 0b111111, 4, 6 },
            { 0b0101, 0b100110, 2, 3 },
            { 0b1000000001, 0b1, 1, 1 },     // channel 9 does not exist
            { 0, 0b10, 0, 1 },
        };

        for (const auto& c : cases)
        {
            RecordingCallback cb;   // outlives the device, which calls it until closed
            auto device = makeDevice (stepped (4, 6));
            ASSERT_EQ (device->open (channels (c.inputMask), channels (c.outputMask), 44100.0, 64), "");
            EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), c.expectedIns);
            EXPECT_EQ (device->getActiveOutputChannels().countNumberOfSetBits(), c.expectedOuts);

            device->start (&cb);
            ASSERT_TRUE (device->processBlock());
            EXPECT_EQ (cb.lastNumIns, c.expectedIns);
            EXPECT_EQ (cb.lastNumOuts, c.expectedOuts);
            device->close();
        }
    }

    TEST (FakeAudioDevice, OpenChoosesDefaultsAndRefusesWhatItCannotRun)
    {
        auto device = makeDevice (stepped());

        ASSERT_EQ (device->open (channels (3), channels (3), 0.0, 0), "");
        EXPECT_EQ (device->getCurrentSampleRate(), 44100.0);
        EXPECT_EQ (device->getCurrentBufferSizeSamples(), 512);
        EXPECT_EQ (device->getInputChannelNames(), juce::StringArray ("Input 1", "Input 2"));

        EXPECT_NE (device->open (channels (0), channels (0), 48000.0, 128), "");
        EXPECT_FALSE (device->isOpen());
        EXPECT_NE (device->open (channels (3), channels (3), 48000.0, FakeAudioDevice::maxBlockSize + 1), "");
        EXPECT_FALSE (device->isOpen());
        EXPECT_NE (device->getLastError(), "");

        ASSERT_EQ (device->open (channels (3), channels (3), 96000.0, 32), "");
        EXPECT_EQ (device->getLastError(), "");
        EXPECT_TRUE (device->processBlock());
    }

    //==============================================================================
    TEST (FakeAudioDevice, InputComesFromABufferAndOutputIsCaptured)
    {
        RecordingCallback cb;   // outlives the device, which calls it until closed
        auto device = makeDevice (stepped());
        ASSERT_EQ (device->open (channels (3), channels (3), 44100.0, 100), "");

        juce::AudioBuffer<float> ramp (2, 250);
        for (int i = 0; i < 250; ++i)
        {
            ramp.setSample (0, i, (float) i);
            ramp.setSample (1, i, (float) -i);
        }

        cb.echoInput = true;
        device->start (&cb);

        device->setInputBuffer (ramp);
        device->startCapture (1000);
        ASSERT_EQ (device->processBlocks (4), 4);

        auto out = device->getCapturedOutput();
        ASSERT_EQ (out.getNumSamples(), 400);
        ASSERT_EQ (out.getNumChannels(), 2);
        for (int i = 0; i < 400; ++i)
        {
            ASSERT_EQ (out.getSample (0, i), i < 250 ? (float) i : 0.0f) << i;
            ASSERT_EQ (out.getSample (1, i), i < 250 ? (float) -i : 0.0f) << i;
        }

        // Looped, starting with the next block, and a capture that is full stops keeping.
        device->setInputBuffer (ramp, true);
        device->startCapture (450);
        ASSERT_EQ (device->processBlocks (5), 5);

        out = device->getCapturedOutput();
        ASSERT_EQ (out.getNumSamples(), 450);
        for (int i = 0; i < 450; ++i)
            ASSERT_EQ (out.getSample (0, i), (float) (i % 250)) << i;
    }

    TEST (FakeAudioDevice, AnInputSourceSeesTheRunningSamplePosition)
    {
        RecordingCallback cb;   // outlives the device, which calls it until closed
        auto device = makeDevice (stepped (1, 1));
        ASSERT_EQ (device->open (channels (1), channels (1), 48000.0, 64), "");

        device->setInputSource ([] (juce::AudioBuffer<float>& input, juce::int64 firstSample)
        {
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (0, i, (float) (firstSample + i));
        });

        cb.echoInput = true;
        device->start (&cb);
        device->startCapture (64 * 10);
        ASSERT_EQ (device->processBlocks (10), 10);

        const auto out = device->getCapturedOutput();
        ASSERT_EQ (out.getNumSamples(), 640);
        for (int i = 0; i < 640; ++i)
            ASSERT_EQ (out.getSample (0, i), (float) i);

        // Without a source the input is silence.
        device->setInputSource (nullptr);
        device->startCapture (64);
        device->processBlock();
        EXPECT_EQ (device->getCapturedOutput().getMagnitude (0, 64), 0.0f);
    }

    //==============================================================================
    TEST (FakeAudioDevice, ThreadedModeRunsTheCallbackOnItsOwnThreadAndStopsCleanly)
    {
        RecordingCallback cb;   // outlives the device, which calls it until closed
        auto device = makeDevice (threaded());
        ASSERT_EQ (device->open (channels (3), channels (3), 48000.0, 128), "");

        device->start (&cb);
        ASSERT_TRUE (device->waitForBlocks (5, pvl::test::generousTimeoutMs));

        {
            const std::lock_guard<std::mutex> lock (cb.mutex);
            EXPECT_NE (cb.callbackThread, std::this_thread::get_id());
        }

        device->stop();
        EXPECT_EQ (cb.stopped, 1);
        const int blocksAtStop = cb.blocks;
        EXPECT_GE (blocksAtStop, 5);

        // The device keeps running its blocks, and none of them reaches the stopped callback.
        ASSERT_TRUE (device->waitForBlocks (device->getNumBlocksProcessed() + 3, pvl::test::generousTimeoutMs));
        EXPECT_EQ (cb.blocks, blocksAtStop);
        EXPECT_FALSE (cb.calledAfterStop);
        EXPECT_FALSE (cb.wrongSizeSeen);

        device->close();
        const auto blocksAtClose = device->getNumBlocksProcessed();
        EXPECT_FALSE (device->waitForBlocks (blocksAtClose + 1, 50));
        EXPECT_EQ (device->getNumBlocksProcessed(), blocksAtClose);
        EXPECT_EQ (cb.stopped, 1);
    }

    TEST (FakeAudioDevice, ThreadedModeIsPacedByRateAndBlockSizeUnlessToldOtherwise)
    {
        {
            auto device = makeDevice (threaded (true));
            const auto before = std::chrono::steady_clock::now();
            ASSERT_EQ (device->open (channels (3), channels (3), 48000.0, 240), "");   // 5 ms a block
            ASSERT_TRUE (device->waitForBlocks (21, pvl::test::generousTimeoutMs));
            const auto took = std::chrono::steady_clock::now() - before;
            EXPECT_GE (took, std::chrono::milliseconds (95));   // 20 block periods after the first
        }
        {
            // Long blocks at a low rate, so that few turns of a busy machine's scheduler are
            // needed to run far more audio than the bound: paced, this would take 51 s.
            auto device = makeDevice (threaded (false));
            const auto before = std::chrono::steady_clock::now();
            ASSERT_EQ (device->open (channels (3), channels (3), 4000.0, 1024), "");
            ASSERT_TRUE (device->waitForBlocks (200, pvl::test::generousTimeoutMs));
            EXPECT_LT (std::chrono::steady_clock::now() - before, std::chrono::seconds (30));
        }
    }

    TEST (FakeAudioDevice, DestroyingARunningDeviceStopsItsCallbackFirst)
    {
        RecordingCallback cb;
        {
            auto device = makeDevice (threaded (false));
            ASSERT_EQ (device->open (channels (3), channels (3), 44100.0, 64), "");
            device->start (&cb);
            ASSERT_TRUE (device->waitForBlocks (50, pvl::test::generousTimeoutMs));
        }
        EXPECT_EQ (cb.stopped, 1);
        EXPECT_FALSE (cb.calledAfterStop);
    }

    //==============================================================================
    TEST (FakeAudioDevice, AnErrorReachesTheCallbackAndEndsTheBlocks)
    {
        for (const bool isThreaded : { false, true })
        {
            RecordingCallback cb;   // outlives the device, which calls it until closed
            auto device = makeDevice (isThreaded ? threaded() : stepped());
            ASSERT_EQ (device->open (channels (3), channels (3), 48000.0, 96), "");

            device->start (&cb);
            if (isThreaded)
            {
                ASSERT_TRUE (device->waitForBlocks (2, pvl::test::generousTimeoutMs));
            }
            else
            {
                ASSERT_EQ (device->processBlocks (2), 2);
            }

            device->signalError ("The device was unplugged");

            if (isThreaded)
            {
                EXPECT_FALSE (device->waitForBlocks (1000000, 10000));   // ends early: no more blocks
            }

            ASSERT_EQ (cb.errors, 1);
            {
                const std::lock_guard<std::mutex> lock (cb.mutex);
                EXPECT_EQ (cb.lastError, "The device was unplugged");
                EXPECT_EQ (cb.errorThread == std::this_thread::get_id(), ! isThreaded);
            }
            EXPECT_EQ (device->getLastError(), "The device was unplugged");
            EXPECT_FALSE (device->isPlaying());

            const int blocksAfterError = cb.blocks;
            if (! isThreaded)
            {
                EXPECT_FALSE (device->processBlock());
            }
            EXPECT_EQ (cb.blocks, blocksAfterError);

            device->close();
            EXPECT_EQ (cb.stopped, 1);

            // Opening again recovers, as after replugging.
            ASSERT_EQ (device->open (channels (3), channels (3), 48000.0, 96), "");
            EXPECT_EQ (device->getLastError(), "");
        }
    }

    //==============================================================================
    TEST (FakeAudioDeviceType, ListsAndCreatesItsDevices)
    {
        FakeAudioDeviceType type (stepped(), "Fake", { "One", "Two" });
        EXPECT_EQ (type.getTypeName(), "Fake");
        EXPECT_EQ (type.getDeviceNames (false), juce::StringArray ("One", "Two"));
        EXPECT_EQ (type.getDeviceNames (true), juce::StringArray ("One", "Two"));
        EXPECT_EQ (type.getDefaultDeviceIndex (false), 0);

        std::unique_ptr<juce::AudioIODevice> two (type.createDevice ("Two", ""));
        ASSERT_NE (two, nullptr);
        EXPECT_EQ (two->getName(), "Two");
        EXPECT_EQ (two->getTypeName(), "Fake");
        EXPECT_EQ (type.getIndexOfDevice (two.get(), false), 1);

        EXPECT_EQ (std::unique_ptr<juce::AudioIODevice> (type.createDevice ("Three", "")), nullptr);
        EXPECT_EQ (std::unique_ptr<juce::AudioIODevice> (type.createDevice ("One", "Two")), nullptr);

        FakeAudioDeviceType outputOnly (stepped (0, 2));
        EXPECT_TRUE (outputOnly.getDeviceNames (true).isEmpty());
        EXPECT_EQ (outputOnly.getDefaultDeviceIndex (true), -1);
    }

    TEST (FakeAudioDeviceType, StepsThroughAnAudioDeviceManager)
    {
        RecordingCallback cb;   // outlives the manager, which calls it until it ends
        juce::AudioDeviceManager manager;
        manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> (stepped()));

        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.sampleRate = 48000.0;
        setup.bufferSize = 128;
        ASSERT_EQ (manager.initialise (2, 2, nullptr, false, {}, &setup), "");

        EXPECT_EQ (manager.getAvailableDeviceTypes().size(), 1);   // no system type was added
        EXPECT_EQ (manager.getCurrentAudioDeviceType(), "Fake");

        auto* device = dynamic_cast<FakeAudioDevice*> (manager.getCurrentAudioDevice());
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
        EXPECT_EQ (device->getCurrentBufferSizeSamples(), 128);

        manager.addAudioCallback (&cb);
        EXPECT_EQ (cb.aboutToStart, 1);
        EXPECT_EQ (cb.startedBlockSize, 128);

        device->startCapture (4 * 128);
        ASSERT_EQ (device->processBlocks (4), 4);
        EXPECT_EQ (cb.blocks, 4);
        EXPECT_EQ (cb.lastNumOuts, 2);

        const auto out = device->getCapturedOutput();
        ASSERT_EQ (out.getNumSamples(), 4 * 128);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (out.getReadPointer (ch), out.getNumSamples());
            EXPECT_EQ (range.getStart(), 0.25f);
            EXPECT_EQ (range.getEnd(), 0.25f);
        }

        device->signalError ("gone");
        EXPECT_EQ (cb.errors, 1);

        manager.removeAudioCallback (&cb);
        EXPECT_EQ (cb.stopped, 1);
    }

    TEST (FakeAudioDeviceType, RunsThreadedThroughAnAudioDeviceManager)
    {
        RecordingCallback cb;
        {
            juce::AudioDeviceManager manager;
            manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> (threaded()));
            ASSERT_EQ (manager.initialise (0, 2, nullptr, false), "");

            auto* device = dynamic_cast<FakeAudioDevice*> (manager.getCurrentAudioDevice());
            ASSERT_NE (device, nullptr);
            EXPECT_TRUE (device->getActiveInputChannels().isZero());

            manager.addAudioCallback (&cb);
            ASSERT_TRUE (device->waitForBlocks (device->getNumBlocksProcessed() + 5, pvl::test::generousTimeoutMs));
            EXPECT_GE (cb.blocks, 1);
            EXPECT_EQ (cb.lastNumIns, 0);
        }

        // The manager's end closes the device: the callback was told, and the thread is gone.
        EXPECT_EQ (cb.stopped, 1);
        EXPECT_FALSE (cb.calledAfterStop);
    }
}
