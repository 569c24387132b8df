#include "AllocationCounter.h"
#include "GraphTestProcessors.h"

#include "app/MasterMixer.h"
#include "playback/graph/BaseRecorder.h"
#include "playback/graph/MidiInputPlugin.h"
#include "playback/graph/PluginGraphPlayer.h"
#include "platform/FakeAudioDeviceType.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <random>

namespace pvl::test
{
    namespace
    {
        using plat::FakeAudioDevice;
        using plat::FakeAudioDeviceType;

        constexpr int rigBlockSize = 64;

        /** A device manager on a fake device, with the master mixer as its one callback. */
        struct FakeDeviceRig
        {
            explicit FakeDeviceRig (FakeAudioDevice::Mode mode = FakeAudioDevice::Mode::stepped)
            {
                FakeAudioDevice::Options options;
                options.mode = mode;
                options.realTimePacing = false;
                options.defaultBufferSize = rigBlockSize;

                manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> (options));
                manager.initialise (2, 2, nullptr, true);

                auto setup = manager.getAudioDeviceSetup();
                setup.bufferSize = rigBlockSize;
                setup.sampleRate = 44100.0;
                manager.setAudioDeviceSetup (setup, true);

                device = dynamic_cast<FakeAudioDevice*> (manager.getCurrentAudioDevice());
                manager.addAudioCallback (&mixer);
            }

            ~FakeDeviceRig()
            {
                manager.removeAudioCallback (&mixer);
                manager.closeAudioDevice();
            }

            /** Runs one block and answers the device's output of it. */
            juce::AudioBuffer<float> step()
            {
                device->startCapture (rigBlockSize);
                device->processBlock();
                return device->getCapturedOutput();
            }

            juce::AudioDeviceManager manager;
            cmn::MasterMixer mixer;
            FakeAudioDevice* device = nullptr;
        };

        /** A player whose graph runs input -> processor -> output. */
        struct TestPlayer : public PluginGraphPlayer
        {
            TestPlayer (cmn::BaseRecorder* recorder = nullptr, int bits = 0) : PluginGraphPlayer (nullptr, recorder, bits) {}
            ~TestPlayer() override { detachFromAudioDevice(); }
        };

    }

    TEST (GraphPlayer, TwoAttachedPlayersAreSummedAndDetachingSilences)
    {
        FakeDeviceRig rig;
        ASSERT_NE (rig.device, nullptr);

        TestPlayer a, b;
        TestProcessor::Setup s;
        s.dc = 0.25f;
        a.addGraphNode (new TestProcessor (s), true);
        s.dc = 0.5f;
        b.addGraphNode (new TestProcessor (s), true);

        a.attachToMixer (rig.mixer, &rig.manager, false);
        b.attachToMixer (rig.mixer, &rig.manager, false);
        auto out = rig.step();
        EXPECT_FLOAT_EQ (out.getSample (0, 10), 0.75f);
        EXPECT_FLOAT_EQ (out.getSample (1, 10), 0.75f);

        b.detachFromAudioDevice();
        EXPECT_FALSE (b.isAttached());
        out = rig.step();
        EXPECT_FLOAT_EQ (out.getSample (0, 10), 0.25f);
    }

    namespace
    {
        /** A player whose only processor turns MIDI notes into clicks (note / 128) on channel 0. */
        struct ClickPlayer
        {
            ClickPlayer()
            {
                TestProcessor::Setup s;
                s.takesMidi = true;
                s.channels = 2;
                clicker = new TestProcessor (s);
                player.addGraphNode (clicker, true);
            }

            TestPlayer player;
            TestProcessor* clicker;
        };
    }

    TEST (GraphPlayer, KeyboardNotesReachTheGraphInTheNextBlockOnlyWhileAttached)
    {
        FakeDeviceRig rig;
        ClickPlayer p;

        p.player.keyboardState.noteOn (3, 64, 1.0f);
        rig.step();
        EXPECT_EQ (p.clicker->midiSeen, 0) << "a detached player's keyboard plays nothing";

        p.player.attachToMixer (rig.mixer, &rig.manager, false);
        rig.step();
        p.player.keyboardState.noteOn (3, 64, 1.0f);
        rig.step();
        EXPECT_EQ (p.clicker->midiSeen, 1);
    }

    TEST (GraphPlayer, StampedMessagesLandOnTheirSampleAndLateOnesAtTheStart)
    {
        FakeDeviceRig rig;
        ClickPlayer p;
        p.player.attachToMixer (rig.mixer, &rig.manager, false);
        rig.step();                                                  // the clock now stands at rigBlockSize

        struct Case { juce::int64 stamp; int block; int offset; };
        const Case cases[] = { { rigBlockSize + 5, 0, 5 }, { rigBlockSize * 2 + 63, 1, 63 }, { 3, 0, 0 } };

        for (const auto& c : cases)
            ASSERT_TRUE (p.player.getStampedMidi().push (c.stamp, juce::MidiMessage::noteOn (1, 64, 1.0f)));

        const auto first = rig.step();
        const auto second = rig.step();

        EXPECT_NEAR (first.getSample (0, 5), 0.5f, 1e-6f);
        EXPECT_NEAR (first.getSample (0, 0), 0.5f, 1e-6f) << "the late message";
        EXPECT_NEAR (first.getSample (0, 6), 0.0f, 1e-6f);
        EXPECT_NEAR (second.getSample (0, 63), 0.5f, 1e-6f);
        EXPECT_EQ (p.player.getStampedMidi().getNumLate(), 1);
    }

    TEST (GraphPlayer, AddGraphNodeWiresANestedGraphWithoutOwningIt)
    {
        TestPlayer player;
        auto nested = std::make_unique<TestGraph>();
        auto* node = player.addGraphNode (nested.get(), true);
        ASSERT_NE (node, nullptr);
        EXPECT_FALSE (node->ownsItsProcessor());
        EXPECT_NE (nested->getAudioInputNode(), nullptr);

        std::vector<const PluginGraphConnection*> connections;
        player.getConnectionsOfNode (node->getNodeId(), connections);
        EXPECT_EQ (connections.size(), 5u) << "two audio in, MIDI in, two audio out";

        player.removeNode (node->getNodeId());
        player.collectRetiredSequences();
        EXPECT_EQ (nested->getName(), "AudioGraph") << "the nested graph outlives its node";
    }

    TEST (GraphPlayer, RecorderTakesTheBlockOnlyUnderMatchingBits)
    {
        struct Case { int playerBits; int mask; bool heard; };
        const Case cases[] = { { 0x10000, 0x10000, true }, { 0, 0xffffff, false }, { 0x80000, 0x10000, false } };

        for (const auto& c : cases)
        {
            FakeDeviceRig rig;
            cmn::BaseRecorder recorder;
            recorder.setSourceMask (c.mask);
            recorder.setChannelMap (0, c.playerBits == 0 ? 1 : c.playerBits, 0);
            recorder.startMix (1, rigBlockSize);
            recorder.setBlockLength (rigBlockSize);

            TestPlayer player (&recorder, c.playerBits);
            TestProcessor::Setup s;
            s.dc = 0.5f;
            player.addGraphNode (new TestProcessor (s), true);
            player.attachToMixer (rig.mixer, &rig.manager, false);
            rig.step();

            EXPECT_FLOAT_EQ (recorder.getMix().getSample (0, 7), c.heard ? 0.5f : 0.0f) << c.playerBits << " " << c.mask;
            player.detachFromAudioDevice();
        }
    }

    TEST (GraphPlayer, AttachAndReattachKeepTheMidiInputChoice)
    {
        FakeDeviceRig rig;
        TestPlayer player;
        player.setMidiInputDevice ("some-device");
        EXPECT_FALSE (player.isMidiInputAttached()) << "detached: the identifier waits";

        player.attachToMixer (rig.mixer, &rig.manager, false);
        EXPECT_FALSE (player.isMidiInputAttached());
        player.reattachToAudioDevice();
        EXPECT_FALSE (player.isMidiInputAttached());

        player.attachToMixer (rig.mixer, &rig.manager, true);
        EXPECT_TRUE (player.isMidiInputAttached());
        player.reattachToAudioDevice();
        EXPECT_TRUE (player.isMidiInputAttached());
        EXPECT_EQ (rig.mixer.getNumCallbacks(), 1);
    }

    TEST (GraphPlayer, EditingANestedGraphWhilePlayingNeitherAllocatesNorBreaksOnTheAudioThread)
    {
        FakeDeviceRig rig (FakeAudioDevice::Mode::threaded);
        ASSERT_NE (rig.device, nullptr);

        auto nested = std::make_unique<TestGraph>();   // outlives the player that plays it
        TestPlayer player;
        player.addGraphNode (nested.get(), false);

        // Count allocations inside every device block.
        struct CountingCallback final : juce::AudioIODeviceCallback
        {
            explicit CountingCallback (juce::AudioIODeviceCallback& m) : inner (m) {}
            void audioDeviceIOCallbackWithContext (const float* const* i, int ni, float* const* o, int no, int n,
                                                   const juce::AudioIODeviceCallbackContext& c) override
            {
                const AllocationCounter::Scope scope;
                inner.audioDeviceIOCallbackWithContext (i, ni, o, no, n, c);
            }
            void audioDeviceAboutToStart (juce::AudioIODevice* d) override  { inner.audioDeviceAboutToStart (d); }
            void audioDeviceStopped() override                              { inner.audioDeviceStopped(); }
            juce::AudioIODeviceCallback& inner;
        } counting (rig.mixer);

        rig.manager.removeAudioCallback (&rig.mixer);
        rig.manager.addAudioCallback (&counting);
        player.attachToMixer (rig.mixer, &rig.manager, true);
        player.buildRenderSequence();
        ASSERT_TRUE (rig.device->waitForBlocks (rig.device->getNumBlocksProcessed() + 2, generousTimeoutMs));

        // A ThreadSanitizer build replaces the allocator, so the counter sees nothing there: the
        // edits then run for the race detector alone.
        bool allocationsCounted = false;
        {
            const AllocationCounter::Scope scope;
            const auto probeBefore = AllocationCounter::count.load();
            delete new int (1);
            allocationsCounted = AllocationCounter::count.load() == probeBefore + 1;
        }
       #if ! defined (__SANITIZE_THREAD__)
        ASSERT_TRUE (allocationsCounted) << "the counter must see allocations";
       #endif

        const auto before = AllocationCounter::count.load();
        int edits = 0;
        const auto start = rig.device->getNumSamplesProcessed();
        std::mt19937 rng (7);
        std::vector<juce::uint32> ids;

        while (rig.device->getNumSamplesProcessed() - start < 10 * 44100 || edits < 400)
        {
            ++edits;

            switch (std::uniform_int_distribution<int> (0, 5) (rng))
            {
                case 0:
                {
                    TestProcessor::Setup s;
                    s.gain = 0.9f;
                    s.delay = std::uniform_int_distribution<int> (0, 64) (rng);
                    s.reportsLatency = true;
                    s.takesMidi = true;
                    ids.push_back (nested->addNode (new TestProcessor (s))->getNodeId());
                    nested->connectInputToNode (ids.back(), nullptr, 10000);
                    nested->connectNodeToOutput (ids.back(), nullptr, 10000);
                    break;
                }
                case 1:
                    if (! ids.empty())
                    {
                        nested->removeNode (ids.front());
                        ids.erase (ids.begin());
                    }
                    break;
                case 2:
                    if (ids.size() > 1)
                        nested->addConnection (ids[0], 0, ids[1], 1);
                    break;
                case 3:
                    if (! ids.empty())
                        nested->disconnectNode (ids.back());
                    break;
                case 4:
                    for (int i = 0; i < nested->getNumNodes(); ++i)
                        nested->getNode (i)->setBypassed (! nested->getNode (i)->isBypassed());
                    break;
                default:
                    ++PluginGraph::renderSuspendCount;
                    player.keyboardState.noteOn (1, 60, 1.0f);
                    --PluginGraph::renderSuspendCount;
                    break;
            }

            runMessageLoopFor (edits % 8 == 0 ? 1 : 0);
            nested->collectRetiredSequences();
            player.collectRetiredSequences();
        }

        player.detachFromAudioDevice();
        rig.manager.removeAudioCallback (&counting);
        if (allocationsCounted)
        {
            EXPECT_EQ (AllocationCounter::count.load() - before, 0);
        }
    }
}
