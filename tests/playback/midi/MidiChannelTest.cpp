#include "MidiTestSong.h"
#include "../graph/GraphTestProcessors.h"

#include "playback/effects/FilterReverb.h"
#include "playback/graph/GraphBuildCounter.h"
#include "playback/graph/PluginGraphPlayer.h"
#include "playback/midi/ChannelGraph.h"
#include "playback/midi/MidiChannelImpl.h"
#include "playback/midi/MidiSynthesizerImpl.h"
#include "platform/FakeAudioDeviceType.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        using Bytes = std::vector<int>;

        /** Every message the channel queued so far, as bytes. */
        std::vector<Bytes> takeQueued (MidiChannelImpl& channel)
        {
            juce::MidiBuffer buffer;
            channel.getPlayer()->getMidiMessageCollector().removeNextBlockOfMessages (buffer, 4096);

            std::vector<Bytes> messages;

            for (const auto m : buffer)
                messages.emplace_back (m.data, m.data + m.numBytes);

            return messages;
        }

        /** A song with one guitar track, shared as the channels and graphs take it. */
        struct OneTrackSong
        {
            OneTrackSong()
            {
                song.addTrack ("Guitar");
                track = song.song->getScoreTracks().back();
            }

            ScoreTrack& scoreTrack() const      { return *dynamic_cast<ScoreTrack*> (track.get()); }

            MidiTestSong song;
            std::shared_ptr<Track> track;
        };

        /** A synthesizer that sounds 1.0 on every channel. */
        TestProcessor::Setup constantSynth (int channels = 2)
        {
            TestProcessor::Setup s;
            s.channels = channels;
            s.dc = 1.0f;
            return s;
        }

        /** Installs a test processor as every graph's instrument node and counts the requests. */
        struct TestInstruments
        {
            explicit TestInstruments (TestProcessor::Setup s) : setup (s)
            {
                ChannelGraph::setInstrumentApplier ([this] (const std::shared_ptr<ChannelGraph>& graph, int instrument)
                {
                    requests.push_back (instrument);
                    auto* synth = new TestProcessor (setup);
                    synths.push_back (synth);
                    graph->setInstrumentNode (graph->addNode (synth));
                });
            }

            ~TestInstruments()      { ChannelGraph::setInstrumentApplier ({}); }

            TestProcessor::Setup setup;
            std::vector<int> requests;
            std::vector<TestProcessor*> synths;
        };

        /** A channel graph on the song's track with its own I/O nodes, prepared for 64-sample blocks. */
        struct GraphRig
        {
            explicit GraphRig (TestProcessor::Setup synth = constantSynth(), bool withReverb = false)
                : instruments (synth), graph (std::make_shared<ChannelGraph> (withReverb))
            {
                graph->createIONodes();
                graph->setPlayConfigDetails (2, 2, 44100.0, blockSize);
                graph->setTrack (song.track);
                graph->prepareToPlay (44100.0, blockSize);
            }

            ~GraphRig()     { graph->setTrack ({}); }

            juce::AudioBuffer<float> render (int channels = 2, juce::MidiBuffer midi = {})
            {
                juce::AudioBuffer<float> buffer (channels, blockSize);
                buffer.clear();
                graph->processBlock (buffer, midi);
                return buffer;
            }

            /** The steady output after the gain ramps settled. */
            std::pair<float, float> steady (int channels = 2)
            {
                render (channels);
                auto b = render (channels);
                return { b.getSample (0, blockSize - 1), channels > 1 ? b.getSample (1, blockSize - 1) : 0.0f };
            }

            static constexpr int blockSize = 64;
            OneTrackSong song;
            TestInstruments instruments;
            std::shared_ptr<ChannelGraph> graph;
        };
    }

    //==============================================================================
    TEST (MidiChannel, CallsBecomeMessagesOnChannelOne)
    {
        MidiChannelImpl channel (nullptr, nullptr, nullptr, nullptr);

        struct Case { std::function<void()> call; Bytes expected; };
        const std::vector<Case> cases {
            { [&] { channel.noteOn (60, 100, 5, true); },       { 0x90, 60, 100 } },
            { [&] { channel.noteOn (128 + 60, 200, 0, false); }, { 0x90, 60, 127 } },   // velocity above 127
            { [&] { channel.noteOn (61, 256, 0, false); },      { 0x90, 61, 0 } },      // only the low 8 bits count
            { [&] { channel.noteOff (60, 64, 0, false); },      { 0x80, 60, 64 } },
            { [&] { channel.pitchBend (64, 0, false); },        { 0xE0, 0x00, 0x40 } }, // the centre
            { [&] { channel.pitchBend (0, 0, false); },         { 0xE0, 0x00, 0x00 } },
            { [&] { channel.controller (11, 127); },            { 0xB0, 0x0B, 0x7F } },
            { [&] { channel.controller (7, 100); },             { 0xB0, 0x07, 100 } },  // no track: a message
            { [&] { channel.controller (128 + 1, 255); },       { 0xB0, 0x01, 0x7F } },
            { [&] { channel.allNotesOff(); },                   { 0xB0, 0x7B, 0x00 } },
        };

        for (size_t i = 0; i < cases.size(); ++i)
        {
            cases[i].call();
            const auto queued = takeQueued (channel);
            ASSERT_EQ (queued.size(), 1u) << "case " << i;
            EXPECT_EQ (queued[0], cases[i].expected) << "case " << i;
        }

        channel.programChange (33);
        channel.auxEvent (1, 2);
        EXPECT_TRUE (takeQueued (channel).empty()) << "the instrument comes from the channel graph";
    }

    TEST (MidiChannel, VolumePanAndEffectControllersSetTheTrackInstead)
    {
        OneTrackSong song;
        MidiChannelImpl channel (nullptr, song.track, nullptr, nullptr);
        auto& track = *song.track;

        channel.controller (7, 127);
        EXPECT_FLOAT_EQ (track.getVolumeDb(), 6.0f);
        channel.controller (10, 0);
        EXPECT_FLOAT_EQ (track.getBalance(), -1.0f);
        channel.controller (10, 64);
        EXPECT_FLOAT_EQ (track.getBalance(), 0.0f);
        channel.controller (91, 40);
        channel.controller (92, 41);
        channel.controller (93, 42);
        channel.controller (95, 43);

        EXPECT_EQ (track.getReverbSend(), 40);
        EXPECT_EQ (track.getTremolo(), 41);
        EXPECT_EQ (track.getChorus(), 42);
        EXPECT_EQ (track.getPhaser(), 43);
        EXPECT_TRUE (takeQueued (channel).empty());
        EXPECT_EQ (channel.getTrackChannelId(), track.getChannelId());
    }

    TEST (MidiSynthesizer, OpensAChannelPerIdAndClosingLeavesAnEmptyEntry)
    {
        TestInstruments instruments (constantSynth());
        OneTrackSong song;
        MidiSynthesizerImpl synthesizer (nullptr, nullptr, nullptr);
        const auto id = song.track->getChannelId();

        auto first = synthesizer.openChannel (song.track);
        ASSERT_NE (first, nullptr);
        EXPECT_TRUE (synthesizer.hasChannelGraph (first));
        EXPECT_EQ (instruments.requests, std::vector<int> { song.scoreTrack().getInstrument() });

        auto second = synthesizer.openChannel (song.track);
        EXPECT_NE (first, second);
        EXPECT_EQ (synthesizer.getChannel (id), second) << "a new channel replaces the entry";

        synthesizer.closeChannel (second);
        EXPECT_FALSE (synthesizer.hasChannelGraph (second));
        EXPECT_TRUE (synthesizer.hasEntry (id));
        EXPECT_EQ (synthesizer.getChannel (id), nullptr);
        EXPECT_TRUE (synthesizer.isOpen());

        synthesizer.closeChannel (nullptr);
    }

    //==============================================================================
    TEST (ChannelGraph, VolumeFollowsTheTracksLevelScale)
    {
        GraphRig rig;
        auto& track = *rig.song.track;

        track.setVolumeDb (0.0f, juce::dontSendNotification);
        rig.graph->volumeChanged (track);
        EXPECT_NEAR (rig.steady().first, 110.0f / 127.0f, 1.0e-6f);

        track.setVolumeDb (-40.0f, juce::dontSendNotification);
        rig.graph->volumeChanged (track);
        EXPECT_EQ (rig.steady().first, 0.0f);

        track.setVolumeDb (6.0f, juce::dontSendNotification);
        rig.graph->volumeChanged (track);
        rig.graph->setSynthGain (2.0f);
        EXPECT_NEAR (rig.steady().second, 2.0f, 1.0e-6f);
    }

    TEST (ChannelGraph, PanTakesFromOneSideAndAMonoBlockKeepsOnlyTheLeftGain)
    {
        GraphRig rig;
        auto& track = *rig.song.track;
        track.setVolumeDb (6.0f, juce::dontSendNotification);
        rig.graph->volumeChanged (track);

        struct Case { float pan; int channels; float left, right; };
        const Case cases[] = {
            { -1.0f, 2, 1.0f, 0.0f },
            {  1.0f, 2, 0.0f, 1.0f },
            {  0.0f, 2, 1.0f, 1.0f },
            {  0.5f, 1, 0.5f, 0.0f },   // panned right: the one channel loses
            { -0.5f, 1, 1.0f, 0.0f },   // panned left: it keeps the volume
        };

        for (const auto& c : cases)
        {
            track.setBalance (c.pan, juce::dontSendNotification);
            rig.graph->panChanged (track);
            const auto [left, right] = rig.steady (c.channels);
            EXPECT_NEAR (left, c.left, 1.0e-6f) << "pan " << c.pan;
            EXPECT_NEAR (right, c.right, 1.0e-6f) << "pan " << c.pan;
        }
    }

    TEST (ChannelGraph, AVolumeStepIsARampWithoutAClick)
    {
        GraphRig rig;
        auto& track = *rig.song.track;
        track.setVolumeDb (6.0f, juce::dontSendNotification);
        rig.graph->volumeChanged (track);
        rig.steady();

        track.setVolumeDb (-100.0f, juce::dontSendNotification);
        rig.graph->volumeChanged (track);
        const auto block = rig.render();

        float largestStep = 1.0f - block.getSample (0, 0);

        for (int i = 1; i < GraphRig::blockSize; ++i)
            largestStep = std::max (largestStep, std::abs (block.getSample (0, i) - block.getSample (0, i - 1)));

        // The ramp arrives at the new gain with the block's end.
        EXPECT_LE (largestStep, 1.0f / GraphRig::blockSize + 1.0e-6f);
        EXPECT_NEAR (block.getSample (0, GraphRig::blockSize - 1), 1.0f / GraphRig::blockSize, 1.0e-6f);
        EXPECT_EQ (rig.render().getMagnitude (0, GraphRig::blockSize), 0.0f);
    }

    TEST (ChannelGraph, AMonoSynthesizerIsHeardOnBothSides)
    {
        GraphRig rig (constantSynth (1));
        rig.song.track->setVolumeDb (6.0f, juce::dontSendNotification);
        rig.graph->volumeChanged (*rig.song.track);

        const auto [left, right] = rig.steady();
        EXPECT_NEAR (left, 1.0f, 1.0e-6f);
        EXPECT_NEAR (right, 1.0f, 1.0e-6f);
    }

    TEST (ChannelGraph, TransposeWrapsNoteKeys)
    {
        TestProcessor::Setup keys;       // writes key / 128 where a MIDI message lands
        keys.channels = 1;
        keys.takesMidi = true;
        GraphRig rig (keys);
        rig.song.track->setVolumeDb (6.0f, juce::dontSendNotification);
        rig.graph->volumeChanged (*rig.song.track);
        rig.steady();

        struct Case { int transpose, key, expected; };
        for (const auto& c : { Case { 12, 120, 4 }, Case { -12, 5, 121 }, Case { 0, 64, 64 } })
        {
            rig.graph->setSynthTranspose (c.transpose);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (3, c.key, (juce::uint8) 90), 7);
            const auto out = rig.render (2, midi);
            EXPECT_NEAR (out.getSample (0, 7) * 128.0f, (float) c.expected, 1.0e-3f) << "transpose " << c.transpose;
        }
    }

    TEST (ChannelGraph, SilentWhileDisabledOrWhileANodeIsBeingBuilt)
    {
        GraphRig rig;
        rig.song.track->setVolumeDb (6.0f, juce::dontSendNotification);
        rig.graph->volumeChanged (*rig.song.track);
        rig.steady();

        {
            GraphBuildScope building;
            auto block = rig.render();
            EXPECT_EQ (block.getMagnitude (0, GraphRig::blockSize), 0.0f);
        }

        EXPECT_NEAR (rig.steady().first, 1.0f, 1.0e-6f);

        // Without an instrument node the block passes as it came.
        rig.graph->removeInstrumentNode();
        juce::AudioBuffer<float> buffer (2, GraphRig::blockSize);
        buffer.clear();
        buffer.setSample (1, 5, 0.25f);
        juce::MidiBuffer midi;
        rig.graph->processBlock (buffer, midi);
        EXPECT_EQ (buffer.getSample (1, 5), 0.25f);
        EXPECT_FALSE (rig.graph->isRenderEnabled());
    }

    TEST (ChannelGraph, TheTracksInstrumentIsRequestedOncePerChange)
    {
        GraphRig rig;
        auto& track = rig.song.scoreTrack();
        const auto first = track.getInstrument();
        EXPECT_EQ (rig.instruments.requests, std::vector<int> { first });
        const auto numNodes = rig.graph->getNumNodes();

        rig.graph->instrumentChanged (track);
        EXPECT_EQ (rig.instruments.requests.size(), 1u) << "the same number again does nothing";

        track.setInstrument (34);
        rig.graph->instrumentChanged (track);
        EXPECT_EQ (rig.instruments.requests, (std::vector<int> { first, 34 }));
        EXPECT_TRUE (rig.graph->isRenderEnabled());
        EXPECT_EQ (rig.graph->getNumNodes(), numNodes) << "the new node replaces the old one";

        EXPECT_TRUE (rig.graph->reapplyInstrument (34));
        EXPECT_EQ (rig.instruments.requests.size(), 3u);
        EXPECT_EQ (rig.graph->getInstrument(), 34);

        // Another track's notification is not this graph's business.
        OneTrackSong other;
        rig.graph->instrumentChanged (other.scoreTrack());
        EXPECT_EQ (rig.instruments.requests.size(), 3u);
    }

    TEST (ChannelGraph, TheBuiltInReverbRunsFromATrackValueOfTwo)
    {
        GraphRig rig (constantSynth(), true);
        auto& track = *rig.song.track;
        track.setVolumeDb (6.0f, juce::dontSendNotification);
        rig.graph->volumeChanged (track);

        track.setReverbSend (1);
        rig.graph->reverbChanged (track);
        EXPECT_LT (rig.graph->getBuiltInReverb()->getRoomSize(), ChannelGraph::minimumRoomSize);
        for (int i = 0; i < 20; ++i)
            EXPECT_NEAR (rig.steady().first, 1.0f, 1.0e-6f);

        track.setReverbSend (2);
        rig.graph->reverbChanged (track);
        bool changed = false;
        for (int i = 0; i < 40 && ! changed; ++i)
            changed = std::abs (rig.steady().first - 1.0f) > 1.0e-4f;
        EXPECT_TRUE (changed) << "the reverb adds to the dry signal";

        track.setReverbSend (-5);
        rig.graph->reverbChanged (track);
        EXPECT_EQ (rig.graph->getBuiltInReverb()->getRoomSize(), 0.0f);
    }

    TEST (ChannelGraph, FollowsTheTracksNotificationsUntilDetached)
    {
        GraphRig rig;
        auto& track = *rig.song.track;

        track.setBalance (-1.0f, juce::sendNotificationAsync);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.graph->getPan() == -1.0f; }));

        rig.graph->setTrack ({});
        track.setBalance (1.0f, juce::sendNotificationAsync);
        runMessageLoopFor (50);
        EXPECT_EQ (rig.graph->getPan(), -1.0f);
    }

    //==============================================================================
    TEST (MidiSynthesizer, AChannelsNoteReachesItsSynthesizerOnTheDevice)
    {
        TestProcessor::Setup keys;
        keys.channels = 2;
        keys.takesMidi = true;
        TestInstruments instruments (keys);

        plat::FakeAudioDevice::Options options;
        options.mode = plat::FakeAudioDevice::Mode::stepped;
        options.realTimePacing = false;
        options.defaultBufferSize = 64;
        juce::AudioDeviceManager manager;
        manager.addAudioDeviceType (std::make_unique<plat::FakeAudioDeviceType> (options));
        manager.initialise (0, 2, nullptr, true);
        auto* device = dynamic_cast<plat::FakeAudioDevice*> (manager.getCurrentAudioDevice());
        ASSERT_NE (device, nullptr);

        OneTrackSong song;
        song.track->setVolumeDb (6.0f, juce::dontSendNotification);
        {
            MidiSynthesizerImpl synthesizer (nullptr, nullptr, &manager);
            auto channel = std::dynamic_pointer_cast<MidiChannelImpl> (synthesizer.openChannel (song.track));
            ASSERT_NE (channel, nullptr);
            EXPECT_TRUE (channel->getPlayer()->isAttached());

            device->startCapture (64);
            device->processBlock();
            channel->noteOn (64, 100, 0, false);

            float heard = 0.0f;
            for (int block = 0; block < 4 && heard == 0.0f; ++block)
            {
                device->startCapture (64);
                device->processBlock();
                heard = device->getCapturedOutput().getMagnitude (0, 0, 64);
            }

            EXPECT_NEAR (heard, 64.0f / 128.0f, 1.0e-3f) << "the note lands in a coming block";

            synthesizer.closeChannel (channel);
            EXPECT_FALSE (channel->getPlayer()->isAttached());
        }

        manager.closeAudioDevice();
    }
}
