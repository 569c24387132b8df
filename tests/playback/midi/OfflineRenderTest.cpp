#include "MidiTestSong.h"
#include "NoteOnRecorder.h"
#include "../graph/GraphTestProcessors.h"

#include "playback/graph/PluginGraphPlayer.h"
#include "playback/midi/ChannelGraph.h"
#include "playback/midi/MidiChannelImpl.h"
#include "playback/midi/MidiChannelRouter.h"
#include "playback/midi/MidiSequenceParser.h"
#include "playback/midi/MidiSequencerImpl.h"
#include "playback/midi/MidiSynthesizerImpl.h"
#include "playback/midi/MidiTransmitter.h"
#include "platform/FakeAudioDeviceType.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace pvl::test
{
    namespace
    {
        /** Four bars of quarter notes, 120 then 90 beats per minute from bar 3. */
        struct RenderSong
        {
            RenderSong() : song (0)
            {
                for (int bar = 0; bar < 4; ++bar)
                    song.addHeader (4, 4, bar < 2 ? 120 : 90);

                auto& track = song.addTrack ("Guitar");

                for (int bar = 0; bar < 4; ++bar)
                    for (int beat = 0; beat < 4; ++beat)
                        song.addNote (song.addBeat (track, bar, beat * 960, Duration (4)), 1, bar * 4 + beat);

                RecordingHandler handler;
                MidiSequenceParser (song.song, {}, 0, {}).parse (handler);

                for (auto& e : handler.events)
                    if (e.kind == MidiEvent::tempo)
                        tempos[e.tick] = e.a;
                    else if (e.kind == MidiEvent::on)
                        onsets.emplace_back (e.tick, e.a);
            }

            /** Seconds from tick `from` to tick `to` on the tempo map (to >= from). */
            double secondsBetween (juce::int64 from, juce::int64 to) const
            {
                double seconds = 0.0;
                auto micros = 500000.0;
                juce::int64 at = from;

                for (auto& [tick, value] : tempos)
                    if (tick <= from)
                        micros = value;

                for (auto& [tick, value] : tempos)
                {
                    if (tick <= from || tick >= to)
                        continue;

                    seconds += (double) (tick - at) / 960.0 * micros / 1.0e6;
                    at = tick;
                    micros = value;
                }

                return seconds + (double) (to - at) / 960.0 * micros / 1.0e6;
            }

            MidiTestSong song;
            std::map<juce::int64, int> tempos;
            std::vector<std::pair<juce::int64, int>> onsets;     // tick, key
        };

        struct RenderCase { double rate; int blockSize; juce::int64 seekTick; };
    }

    TEST (OfflineRender, EveryNoteOnSoundsAtTheSampleOfItsTickPlusTheLookahead)
    {
        const RenderCase cases[] = {
            { 44100.0, 64, -1 }, { 48000.0, 512, -1 }, { 44100.0, 512, 960 + 2 * 3840 + 480 }, { 48000.0, 64, 960 + 3840 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.rate) + " Hz, blocks of " + juce::String (c.blockSize)
                          + ", seek " + juce::String (c.seekTick));
            RenderSong song;
            std::vector<HeardNote> heard;

            ChannelGraph::setInstrumentApplier ([&heard] (const std::shared_ptr<ChannelGraph>& graph, int)
            {
                graph->setInstrumentNode (graph->addNode (new NoteOnRecorder (heard)));
            });

            plat::FakeAudioDevice::Options options;
            options.mode = plat::FakeAudioDevice::Mode::stepped;
            options.realTimePacing = false;
            options.defaultBufferSize = c.blockSize;
            juce::AudioDeviceManager manager;
            manager.addAudioDeviceType (std::make_unique<plat::FakeAudioDeviceType> (options));
            manager.initialise (0, 2, nullptr, true);
            auto setup = manager.getAudioDeviceSetup();
            setup.sampleRate = c.rate;
            setup.bufferSize = c.blockSize;
            manager.setAudioDeviceSetup (setup, true);
            auto* device = dynamic_cast<plat::FakeAudioDevice*> (manager.getCurrentAudioDevice());
            ASSERT_NE (device, nullptr);
            ASSERT_EQ (device->getCurrentSampleRate(), c.rate);

            {
                MidiSynthesizerImpl synthesizer (nullptr, nullptr, &manager);
                auto router = std::make_shared<MidiChannelRouter>();
                auto transmitter = std::make_shared<MidiTransmitter>();
                transmitter->addReceiver (router.get());

                for (auto& track : song.song.song->getScoreTracks())
                    router->setChannel (track->getChannelId(), synthesizer.openChannel (track));

                std::atomic<juce::int64> played { 0 };   // the device's sample clock: the player's counts from its attachment
                MidiSequencerImpl sequencer;
                sequencer.setSampleClock ([&played] { return played.load(); }, c.rate, c.blockSize);
                sequencer.setReceivers (transmitter);
                MidiSequenceParser (song.song.song, {}, 0, {}).parse (*sequencer.createSequenceHandler ({ 1 }));
                sequencer.sortEvents();

                auto runBlock = [&]
                {
                    device->startCapture (c.blockSize);
                    device->processBlock();
                    played += c.blockSize;
                    sequencer.update();
                };

                for (int i = 0; i < 3; ++i)
                    runBlock();

                const juce::int64 startSample = played;
                juce::int64 startTick = 0;

                if (c.seekTick >= 0)
                {
                    sequencer.setTickPosition (c.seekTick);
                    startTick = c.seekTick;
                }

                sequencer.setRunning (true);

                while (sequencer.isRunning() && played < (juce::int64) (c.rate * 12))
                    runBlock();

                for (int i = 0; i < 8; ++i)
                    runBlock();

                std::vector<std::pair<juce::int64, int>> expected;

                for (auto& [tick, key] : song.onsets)
                    if (tick >= startTick)
                        expected.emplace_back (startSample + sequencer.getLookaheadSamples()
                                                  + (juce::int64) std::llround (song.secondsBetween (startTick, tick) * c.rate),
                                               key);

                ASSERT_EQ (heard.size(), expected.size());
                ASSERT_GE (expected.size(), c.seekTick < 0 ? 16u : 6u);

                for (size_t i = 0; i < heard.size(); ++i)
                {
                    EXPECT_EQ (heard[i].note, expected[i].second) << "note " << i;
                    EXPECT_NEAR ((double) heard[i].sample, (double) expected[i].first, 1.0) << "note " << i;
                }

                EXPECT_EQ (std::dynamic_pointer_cast<MidiChannelImpl> (router->getChannel (1))->getPlayer()->getStampedMidi().getNumLate(), 0);
                sequencer.setRunning (false);
            }

            ChannelGraph::setInstrumentApplier ({});
            manager.closeAudioDevice();
        }
    }
}

namespace pvl::test
{
    TEST (PlaybackThreads, VolumesPansAndTheRouterChangeWhileTheSongPlays)
    {
        RenderSong song;
        std::vector<HeardNote> heard;   // written by the audio thread only, read after it stopped

        ChannelGraph::setInstrumentApplier ([&heard] (const std::shared_ptr<ChannelGraph>& graph, int)
        {
            graph->setInstrumentNode (graph->addNode (new NoteOnRecorder (heard)));
        });

        plat::FakeAudioDevice::Options options;
        options.mode = plat::FakeAudioDevice::Mode::threaded;
        options.defaultBufferSize = 256;
        juce::AudioDeviceManager manager;
        manager.addAudioDeviceType (std::make_unique<plat::FakeAudioDeviceType> (options));
        manager.initialise (0, 2, nullptr, true);
        auto* device = dynamic_cast<plat::FakeAudioDevice*> (manager.getCurrentAudioDevice());
        ASSERT_NE (device, nullptr);

        {
            MidiSynthesizerImpl synthesizer (nullptr, nullptr, &manager);
            auto router = std::make_shared<MidiChannelRouter>();
            auto transmitter = std::make_shared<MidiTransmitter>();
            transmitter->addReceiver (router.get());

            auto& track = song.song.song->getScoreTracks().front();
            auto channel = std::dynamic_pointer_cast<MidiChannelImpl> (synthesizer.openChannel (track));
            ASSERT_NE (channel, nullptr);
            router->setChannel (track->getChannelId(), channel);

            MidiSequencerImpl sequencer;
            auto player = channel->getPlayer();
            sequencer.setSampleClock ([player] { return player->getSampleClock(); }, device->getCurrentSampleRate(),
                                      device->getCurrentBufferSizeSamples());
            sequencer.setReceivers (transmitter);
            MidiSequenceParser (song.song.song, {}, 0, {}).parse (*sequencer.createSequenceHandler ({ 1 }));
            sequencer.sortEvents();
            sequencer.setTickPosition (960);    // the first bar
            sequencer.setRunning (true);

            const auto until = juce::Time::getMillisecondCounter() + 600;

            for (int i = 0; juce::Time::getMillisecondCounter() < until; ++i)
            {
                track->setVolumeDb ((float) (i % 40) - 34.0f, juce::sendNotificationAsync);
                track->setBalance ((float) (i % 3) - 1.0f, juce::sendNotificationAsync);
                router->setChannel (track->getChannelId(), i % 4 == 3 ? nullptr : channel);
                router->setChannel (500 + i % 8, channel);
                runMessageLoopFor (2);
            }

            router->setChannel (track->getChannelId(), channel);
            EXPECT_EQ (player->getStampedMidi().getNumDropped(), 0);
            sequencer.setRunning (false);
            synthesizer.closeChannel (channel);
        }

        manager.closeAudioDevice();
        ChannelGraph::setInstrumentApplier ({});
        EXPECT_FALSE (heard.empty()) << "the song sounded while everything changed";
    }
}
