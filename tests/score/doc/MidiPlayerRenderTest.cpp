#include "playback/graph/GraphTestProcessors.h"
#include "playback/midi/MidiTestSong.h"
#include "playback/midi/NoteOnRecorder.h"

#include "playback/midi/ChannelGraph.h"
#include "playback/midi/MidiSequenceParser.h"
#include "playback/midi/MidiSequencerImpl.h"
#include "playback/midi/MidiSynthesizerImpl.h"
#include "platform/FakeAudioDeviceType.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/MidiOutputStream.h"
#include "score/doc/SongDoc.h"
#include "score/doc/Transport.h"
#include "support/PythonScript.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>

namespace pvl::test
{
    namespace midi_player_render_test
    {
        using Heard = HeardNote;

        /** A song document whose player runs on a stepped fake device: the test runs the
            blocks, in step with the sequencer while a pass plays, at the pace of real time
            while a count-in runs, and not at all between two passes. */
        struct DeviceRig
        {
            DeviceRig (std::shared_ptr<Song> song, double sampleRate, int blockSize)
                : rate (sampleRate), block (blockSize), document (nullptr, nullptr, std::move (song))
            {
                ChannelGraph::setInstrumentApplier ([this] (const std::shared_ptr<ChannelGraph>& graph, int)
                {
                    graph->setInstrumentNode (graph->addNode (new NoteOnRecorder (heard)));
                });

                plat::FakeAudioDevice::Options options;
                options.mode = plat::FakeAudioDevice::Mode::stepped;
                options.realTimePacing = false;
                options.defaultBufferSize = blockSize;
                manager.addAudioDeviceType (std::make_unique<plat::FakeAudioDeviceType> (options));
                manager.initialise (0, 2, nullptr, true);
                auto setup = manager.getAudioDeviceSetup();
                setup.sampleRate = rate;
                setup.bufferSize = blockSize;
                manager.setAudioDeviceSetup (setup, true);
                device = dynamic_cast<plat::FakeAudioDevice*> (manager.getCurrentAudioDevice());

                auto& p = player();
                p.setSynthesizer (std::make_shared<MidiSynthesizerImpl> (nullptr, nullptr, &manager));
                p.setDeviceClockSource ([this] { return MidiPlayer::DeviceClock { [this] { return played.load(); }, rate, block }; });
                p.syncTrackChannels (false);     // every channel counts samples from here
            }

            ~DeviceRig()
            {
                player().stop (false);
                player().stopThread (2000);
                player().releaseSynthesizer();
                ChannelGraph::setInstrumentApplier ({});
                manager.closeAudioDevice();
            }

            MidiPlayer& player()        { return document.getMidiPlayer(); }

            void runBlock()
            {
                device->startCapture (block);
                device->processBlock();
                played += block;
            }

            /** Runs the device until the predicate holds, the player stops or the limit passes. */
            void runUntil (const std::function<bool()>& done, double seconds)
            {
                auto& p = player();

                while (! done() && p.isPlaying() && played.load() < (juce::int64) (seconds * rate))
                {
                    auto* sequencer = dynamic_cast<MidiSequencerImpl*> (p.getSequencer().get());

                    if (sequencer != nullptr && sequencer->isRunning())
                    {
                        runBlock();
                        sequencer->update();
                    }
                    else if (p.isCountingDown())
                    {
                        runBlock();
                        juce::Thread::sleep (juce::jmax (1, juce::roundToInt (block * 1000.0 / rate)));
                    }
                    else
                    {
                        // Between passes: the clock waits for the next pass to start.
                        const auto until = juce::Time::getMillisecondCounter() + 2000;

                        while (juce::Time::getMillisecondCounter() < until && p.isPlaying() && ! p.isCountingDown()
                               && ! (sequencer != nullptr && sequencer->isRunning()))
                            juce::Thread::sleep (1);

                        if (juce::Time::getMillisecondCounter() >= until)
                            runBlock();
                    }
                }
            }

            std::vector<Heard> notes (bool clicks) const
            {
                std::vector<Heard> r;

                for (auto& h : heard)
                    if ((h.note == MidiPlayerCountDown::clickNote) == clicks)
                        r.push_back (h);

                return r;
            }

            const double rate;
            const int block;
            juce::AudioDeviceManager manager;
            plat::FakeAudioDevice* device = nullptr;
            std::atomic<juce::int64> played { 0 };
            std::vector<Heard> heard;     // written by the device's blocks, which run on this thread
            SongDoc document;
        };

        std::shared_ptr<Song> addQuarters (MidiTestSong& s, int bars, int beats)
        {
            auto& track = s.addTrack ("Guitar");

            for (int bar = 0; bar < bars; ++bar)
                for (int beat = 0; beat < beats; ++beat)
                    s.addNote (s.addBeat (track, bar, beat * 960, Duration (4)), 1, 1 + beat);

            s.song->getMetronomeTrack()->setMuted (true);
            return s.song;
        }
    }

    using namespace midi_player_render_test;

    TEST (MidiPlayerOnTheDevice, CountInClicksHalfASecondApartAndThePassStartsAMeasureAfterTheFirst)
    {
        for (const bool throughTransport : { false, true })
        {
            SCOPED_TRACE (throughTransport ? "started by the transport" : "started by the player");
            MidiTestSong s (0);
            s.addHeader (3, 4, 120);
            DeviceRig rig (addQuarters (s, 1, 3), 44100.0, 64);

            if (throughTransport)
            {
                rig.document.getTransport().setCountdown (true, false);
                rig.document.getTransport().playPause();
            }
            else
            {
                rig.player().getCountDown().setEnabled (true);
                rig.player().play();
            }

            rig.runUntil ([] { return false; }, 10.0);

            const auto clicks = rig.notes (true);
            const auto notes = rig.notes (false);
            ASSERT_EQ (clicks.size(), 3u);
            ASSERT_EQ (notes.size(), 3u);

            for (size_t k = 0; k < clicks.size(); ++k)
                EXPECT_NEAR ((double) (clicks[k].sample - clicks[0].sample), (double) k * 22050.0, 1.0) << "click " << k;

            EXPECT_NEAR ((double) (notes[0].sample - clicks[0].sample), 66150.0, 1.0) << "the pass starts 1500 ms after the first click";
            EXPECT_NEAR ((double) (notes[1].sample - notes[0].sample), 22050.0, 1.0);
        }
    }

    TEST (MidiPlayerOnTheDevice, SpeedTrainerPassesRunFasterEachTimeAndStartWhereTheLastEnded)
    {
        for (const bool throughTransport : { false, true })
        {
            SCOPED_TRACE (throughTransport ? "started by the transport" : "started by the player");
            MidiTestSong s (4, 240);
            DeviceRig rig (addQuarters (s, 4, 4), 48000.0, 512);
            auto& player = rig.player();

            MidiPlayerMode mode;
            mode.loopOn = true;
            mode.loopType = 2;
            mode.loopFrom = 2;
            mode.loopTo = 3;
            mode.tempoPercentFrom = mode.currentPercent = 50;
            mode.tempoPercentInc = 10;
            mode.tempoPercentTo = 100;

            if (throughTransport)
            {
                mode.currentPercent = 100;      // the transport starts a speed trainer at its first rate
                rig.document.getTransport().setPlayerMode (mode, false, false);
                rig.document.getTransport().playPause();
            }
            else
            {
                player.setPlayerMode (mode);
                player.play();
            }

            const std::vector<int> percents { 50, 60, 70, 80, 90, 100, 100 };
            const size_t perPass = 8;
            rig.runUntil ([&] { return rig.heard.size() >= percents.size() * perPass; }, 60.0);
            player.stop (false);

            const auto notes = rig.notes (false);
            ASSERT_GE (notes.size(), percents.size() * perPass);

            const auto loopStart = (juce::int64) 960 + 3840;
            const auto passTicks = player.getTickLength() - loopStart;
            EXPECT_GE (passTicks, 2 * 3840);
            double passStart = (double) notes[0].sample;

            for (size_t k = 0; k < percents.size(); ++k)
            {
                const auto samplesPerTick = MidiSequenceParser::tempoToMicroseconds (240, percents[k]) / 1.0e6 / 960.0 * rig.rate;

                for (size_t j = 0; j < perPass; ++j)
                    EXPECT_NEAR ((double) notes[k * perPass + j].sample, passStart + (double) j * 960.0 * samplesPerTick, 1.0)
                        << "pass " << k << " at " << percents[k] << "%, note " << j;

                passStart += (double) passTicks * samplesPerTick;
            }
        }
    }

    TEST (MidiPlayerOnTheDevice, TransportPlaysEveryNoteOnTheSampleThatMidoGivesTheWrittenSong)
    {
        if (! havePythonModule ("mido"))
            GTEST_SKIP() << "python3-mido is not installed";

        // Seconds of every note-on of a Standard MIDI file, as mido plays it.
        constexpr const char* noteTimes = R"PY(
import sys, mido
elapsed, out = 0.0, []
for message in mido.MidiFile(sys.argv[1]):
    elapsed += message.time
    if message.type == 'note_on' and message.velocity > 0:
        out.append('%.9f' % elapsed)
print('\n'.join(out))
)PY";

        // Tempo changes, a repeat with two endings: played 1 2 3 2 4 5 6.
        auto makeTestSong = [] (MidiTestSong& s)
        {
            const int tempos[] = { 120, 90, 90, 150, 75, 132 };

            for (int bar = 0; bar < 6; ++bar)
                s.addHeader (bar == 4 ? 3 : 4, 4, tempos[bar]);

            const auto& headers = s.song->getMeasureHeaders();
            headers[1]->setOpenRepeat (true);
            headers[2]->setAlternateEndings (1);
            headers[2]->setCloseRepeat (1);
            headers[3]->setAlternateEndings (2);

            auto& track = s.addTrack ("Guitar");

            for (int bar = 0; bar < 6; ++bar)
                for (int beat = 0; beat < headers[(size_t) bar]->getNumerator(); ++beat)
                    s.addNote (s.addBeat (track, bar, beat * 960 + (beat % 2) * 120, Duration (8)), 1, bar * 4 + beat);

            s.song->getMetronomeTrack()->setMuted (true);
            s.song->rebuildPlaybackMap();
            return s.song;
        };

        struct Case { double rate; int block; };

        for (const auto& c : { Case { 44100.0, 64 }, Case { 48000.0, 512 } })
        {
            SCOPED_TRACE (juce::String (c.rate) + " Hz, blocks of " + juce::String (c.block));
            MidiTestSong s (0);
            DeviceRig rig (makeTestSong (s), c.rate, c.block);

            const juce::TemporaryFile midiFile (".mid");

            {
                juce::FileOutputStream out (midiFile.getFile());
                ASSERT_TRUE (MidiOutputStream::writeSong (rig.document.getSong(), out));
            }

            const auto expected = juce::StringArray::fromLines (runPython (noteTimes, { midiFile.getFile().getFullPathName() }).trim());
            ASSERT_EQ (expected.size(), 27) << "bars 1 2 3 2 4 5 6, bar 5 of three beats";

            rig.document.getTransport().playPause();
            rig.runUntil ([] { return false; }, 30.0);
            const auto notes = rig.notes (false);
            ASSERT_EQ ((int) notes.size(), expected.size());

            // The lookahead is one constant offset between the file's time and the device's sample.
            const double offset = (double) notes[0].sample - expected[0].getDoubleValue() * c.rate;

            for (size_t k = 0; k < notes.size(); ++k)
                EXPECT_NEAR ((double) notes[k].sample, expected[(int) k].getDoubleValue() * c.rate + offset, 1.0) << "note " << k;
        }
    }
}
