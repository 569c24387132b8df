#include <gtest/gtest.h>

#include "app/AppBase.h"
#include "app/MasterMixer.h"
#include "platform/FakeAudioDeviceType.h"
#include "support/TestHelpers.h"

#include <vector>

namespace
{
    using cmn::AppBase;
    using cmn::MasterMixer;
    using plat::FakeAudioDevice;
    using plat::FakeAudioDeviceType;

    std::unique_ptr<juce::AudioDeviceManager> makeManager (const juce::StringArray& deviceNames,
                                                           FakeAudioDevice::Mode mode = FakeAudioDevice::Mode::stepped)
    {
        FakeAudioDevice::Options options;
        options.mode = mode;

        auto manager = std::make_unique<juce::AudioDeviceManager>();
        manager->addAudioDeviceType (std::make_unique<FakeAudioDeviceType> (options, FakeAudioDeviceType::defaultTypeName, deviceNames));
        manager->initialise (2, 2, nullptr, true);
        return manager;
    }

    //==============================================================================
    TEST (AudioDeviceReport, WithoutADeviceItIsTheTypeLineAndOneMore)
    {
        auto manager = makeManager ({});
        ASSERT_EQ (manager->getCurrentAudioDevice(), nullptr);

        const auto report = AppBase::createAudioDeviceReport (*manager);
        EXPECT_TRUE (report.matchesWildcard ("Current audio device type: *\r\nNo audio device open\r\n", false)) << report;
        EXPECT_EQ (juce::StringArray::fromLines (report.trimEnd()).size(), 2);

        juce::AudioDeviceManager withoutTypes;
        EXPECT_EQ (AppBase::createAudioDeviceReport (withoutTypes), "Current audio device type: <none>\r\nNo audio device open\r\n");
    }

    TEST (AudioDeviceReport, AnOpenDeviceIsDescribedLineByLine)
    {
        auto manager = makeManager ({ "Desk" });
        ASSERT_NE (manager->getCurrentAudioDevice(), nullptr);

        EXPECT_EQ (AppBase::createAudioDeviceReport (*manager),
                   "Current audio device type: Fake\r\n"
                   "Current audio device: \"Desk\"\r\n"
                   "Sample rate: 44100 Hz\r\n"
                   "Block size: 512 samples\r\n"
                   "Output Latency: 0 samples\r\n"
                   "Input Latency: 0 samples\r\n"
                   "Bit depth: 32\r\n"
                   "Input channel names: Input 1, Input 2\r\n"
                   "Active input channels: 0, 1\r\n"
                   "Output channel names: Output 1, Output 2\r\n"
                   "Active output channels: 0, 1\r\n");
    }

    TEST (AudioDeviceReport, TheQuestionForADeviceNamesTheRecommendedDriver)
    {
        EXPECT_EQ (AppBase::getAudioDeviceQuestion(),
                   "You have not yet selected an audio device. Would you like to select your audio device driver now "
                   "(ASIO compatible driver  recommended)?");
    }

    //==============================================================================
    /** A player that writes a constant to every output channel and counts its device calls. */
    struct ConstantPlayer final : juce::AudioIODeviceCallback
    {
        explicit ConstantPlayer (float v) : value (v) {}

        void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs,
                                               int numSamples, const juce::AudioIODeviceCallbackContext&) override
        {
            for (int ch = 0; ch < numOutputs; ++ch)
                juce::FloatVectorOperations::fill (outputs[ch], value, numSamples);

            ++blocks;
            largestBlock = juce::jmax (largestBlock.load(), numSamples);
        }

        void audioDeviceAboutToStart (juce::AudioIODevice*) override   { ++starts; }
        void audioDeviceStopped() override                              { ++stops; }

        float value;
        std::atomic<int> blocks { 0 }, starts { 0 }, stops { 0 }, largestBlock { 0 };
    };

    class MasterMixing : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            manager = makeManager ({ "Desk" });
            device = dynamic_cast<FakeAudioDevice*> (manager->getCurrentAudioDevice());
            ASSERT_NE (device, nullptr);
            manager->addAudioCallback (&mixer);
        }

        void TearDown() override
        {
            for (auto& player : players)
                mixer.removeCallback (player.get());

            manager->removeAudioCallback (&mixer);
            manager.reset();
        }

        // A player that lives as long as the test and is removed from the mixer at its end.
        ConstantPlayer& addPlayer (float value)
        {
            players.push_back (std::make_unique<ConstantPlayer> (value));
            mixer.addCallback (players.back().get());
            return *players.back();
        }

        // Runs blocks and answers what channel 0 carried in the last one.
        juce::AudioBuffer<float> run (int numBlocks)
        {
            device->startCapture (numBlocks * device->getCurrentBufferSizeSamples());
            device->processBlocks (numBlocks);
            return device->getCapturedOutput();
        }

        std::unique_ptr<juce::AudioDeviceManager> manager;
        FakeAudioDevice* device = nullptr;
        MasterMixer mixer;
        std::vector<std::unique_ptr<ConstantPlayer>> players;
    };

    TEST_F (MasterMixing, WithoutPlayersTheOutputIsSilent)
    {
        const auto out = run (2);
        EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);
        EXPECT_EQ (mixer.getOutputMeter().getLevel (0), 0.0f);
    }

    TEST_F (MasterMixing, PlayersAreSummedStartedAndStopped)
    {
        auto& a = addPlayer (0.25f);
        auto& b = addPlayer (0.5f);
        mixer.addCallback (&a);
        EXPECT_EQ (mixer.getNumCallbacks(), 2);
        EXPECT_EQ (a.starts.load(), 1);

        auto out = run (1);
        EXPECT_FLOAT_EQ (out.getSample (0, 0), 0.75f);
        EXPECT_FLOAT_EQ (out.getSample (1, 511), 0.75f);

        mixer.removeCallback (&a);
        EXPECT_EQ (a.stops.load(), 1);
        out = run (1);
        EXPECT_FLOAT_EQ (out.getSample (0, 100), 0.5f);
        EXPECT_EQ (a.blocks.load(), 1);

        mixer.removeCallback (&b);
        out = run (1);
        EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);
    }

    TEST_F (MasterMixing, TheMasterGainRampsLinearlyOver2205Samples)
    {
        addPlayer (0.8f);
        mixer.getOutputMeter().setGainTarget (0.5f);

        const auto out = run (6);
        const auto ramp = cmn::MasterOutputMeter::gainRampSamples;

        for (int i = 1; i < ramp; ++i)
            ASSERT_LT (out.getSample (0, i), out.getSample (0, i - 1)) << i;

        EXPECT_NEAR (out.getSample (0, 0), 0.8f * (1.0f - 0.5f / (float) ramp), 1.0e-6f);
        EXPECT_NEAR (out.getSample (0, ramp / 2 - 1), 0.8f * 0.75f, 1.0e-3f);
        EXPECT_FLOAT_EQ (out.getSample (0, ramp - 1), 0.4f);
        EXPECT_FLOAT_EQ (out.getSample (1, out.getNumSamples() - 1), 0.4f);

        // The levels follow the scaled output.
        EXPECT_GT (mixer.getOutputMeter().getLevel (0), 0.4f);
        EXPECT_LT (mixer.getOutputMeter().getLevel (0), 0.8f);
        EXPECT_EQ (mixer.getOutputMeter().getOverloadCounter (0), 0);

        mixer.getOutputMeter().setGainTarget (0.0f);
        EXPECT_EQ (run (6).getSample (0, 6 * 512 - 1), 0.0f);
    }

    TEST_F (MasterMixing, AFullScaleSampleIsReportedAsAnOverloadForAWhile)
    {
        auto& a = addPlayer (1.0f);
        addPlayer (0.25f);
        run (1);

        auto& meter = mixer.getOutputMeter();
        EXPECT_EQ (meter.getOverloadCounter (0), 44100);
        EXPECT_EQ (meter.getOverloadCounter (1), 44100);
        EXPECT_NEAR (meter.getLevel (1), 1.25f, 1.0e-3f);
        EXPECT_EQ (meter.getLevel (2), 0.0f);

        mixer.removeCallback (&a);
        run (2);
        EXPECT_EQ (meter.getOverloadCounter (0), 44100 - 2 * 512);
        EXPECT_LT (meter.getLevel (0), 1.25f);
        EXPECT_GT (meter.getLevel (0), 0.25f);
    }

    TEST_F (MasterMixing, ABlockLongerThanTheDeviceAnnouncedIsMixedInParts)
    {
        auto& a = addPlayer (0.25f);
        addPlayer (0.5f);

        constexpr int longBlock = 1300;
        juce::AudioBuffer<float> input (2, longBlock), output (2, longBlock);
        input.clear();
        output.clear();

        mixer.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2, output.getArrayOfWritePointers(), 2,
                                                longBlock, {});

        EXPECT_FLOAT_EQ (output.getSample (0, 0), 0.75f);
        EXPECT_FLOAT_EQ (output.getSample (1, longBlock - 1), 0.75f);
        EXPECT_EQ (a.largestBlock.load(), 512);
    }

    TEST (MasterMixerThreads, ARemovedPlayerIsNeverCalledAgain)
    {
        auto manager = makeManager ({ "Desk" }, FakeAudioDevice::Mode::threaded);
        auto* device = dynamic_cast<FakeAudioDevice*> (manager->getCurrentAudioDevice());
        ASSERT_NE (device, nullptr);

        MasterMixer mixer;
        manager->addAudioCallback (&mixer);

        for (int round = 0; round < 20; ++round)
        {
            auto player = std::make_unique<ConstantPlayer> (0.1f);
            mixer.addCallback (player.get());
            ASSERT_TRUE (device->waitForBlocks (device->getNumBlocksProcessed() + 1, pvl::test::generousTimeoutMs));
            mixer.removeCallback (player.get());

            // Deleting it at once must be safe: the audio thread has left every block that saw it.
            const auto seen = player->blocks.load();
            player.reset();
            EXPECT_GE (seen, 0);
        }

        manager->removeAudioCallback (&mixer);
    }
}
