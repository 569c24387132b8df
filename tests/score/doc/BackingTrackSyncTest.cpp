#include "playback/midi/MidiTestSong.h"

#include "playback/audio/AudioDataPlayer.h"
#include "playback/midi/MidiReceiver.h"
#include "playback/midi/MidiSequencerImpl.h"
#include "playback/midi/MidiSynthesizerImpl.h"
#include "playback/midi/MidiTransmitter.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/model/AudioTrack.h"
#include "score/model/AudioTrackData.h"
#include "score/model/ChannelInfoParam.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>

namespace pvl::test::backing_track_sync
{
    constexpr double sampleRate = 44100.0;

    /** Backing audio that says it is decoded at 44.1 kHz and counts its starts. */
    struct DecodedAudio : AudioTrackData
    {
        double getSampleRate() const override   { return sampleRate; }
        void start() override                   { ++starts; AudioTrackData::start(); }

        std::atomic<int> starts { 0 };
    };

    /** Four 4/4 bars at 120 bpm (two seconds each) with backing audio, on a clock the test turns. */
    struct BackedDocument
    {
        BackedDocument() : document (nullptr, nullptr, makeSong())
        {
            document.getSong()->getAudioTracks().front()->setAudioData (audio);
            auto& p = document.getMidiPlayer();
            p.setSequencer (std::make_shared<MidiSequencerImpl> ([this] { return now.load(); }));
            p.setSynthesizer (std::make_shared<MidiSynthesizerImpl> (nullptr, nullptr, nullptr));
            p.setDeviceClockSource ([] { return MidiPlayer::DeviceClock(); });
            document.rebuildPlaybackMap();
        }

        ~BackedDocument()
        {
            player().stop (false);
            runUntil ([this] { return ! player().isThreadRunning(); });
        }

        std::shared_ptr<Song> makeSong()
        {
            auto& track = s.addTrack ("Guitar");

            for (int bar = 0; bar < 4; ++bar)
                s.addNote (s.addBeat (track, bar, 0, Duration (1)), 1, 1);

            s.song->getMetronomeTrack()->setMuted (true);
            return s.song;
        }

        bool runUntil (const std::function<bool()>& done, double stepMs = 10.0)
        {

            return advanceClockUntil (now, done, stepMs);
        }

        MidiPlayer& player()        { return document.getMidiPlayer(); }

        MidiTestSong s { 4 };
        std::shared_ptr<DecodedAudio> audio = std::make_shared<DecodedAudio>();
        std::atomic<double> now { 1000.0 };
        SongDoc document;
    };

    TEST (BackingTrackSync, PlaybackStartsTheAudioAtTheSongsTimeAndASeekMovesIt)
    {
        BackedDocument doc;
        auto& player = doc.player();
        player.seek (960 + 3840);                   // bar 2: two seconds in
        player.play();

        ASSERT_TRUE (doc.runUntil ([&] { return doc.audio->isPlaying(); }));
        EXPECT_EQ (doc.audio->getNextReadPosition(), (juce::int64) (2.0 * sampleRate));
        EXPECT_DOUBLE_EQ (doc.audio->getStretchRatio(), 1.0);

        // A seek while playing is applied within a poll step.
        player.seek (960 + 3 * 3840);               // bar 4: six seconds in
        ASSERT_TRUE (doc.runUntil ([&] { return doc.audio->getNextReadPosition() == (juce::int64) (6.0 * sampleRate); }));
        EXPECT_TRUE (doc.audio->isPlaying());

        player.stop (true);
        EXPECT_FALSE (doc.audio->isPlaying());
        EXPECT_DOUBLE_EQ (doc.audio->getStretchRatio(), 1.0);
    }

    TEST (BackingTrackSync, TheAudioPlaysAtTheRunningPercentUpTo300)
    {
        BackedDocument doc;
        auto& player = doc.player();

        struct Row { int percent; double ratio; };
        const Row rows[] { { 50, 0.5 }, { 100, 1.0 }, { 300, 3.0 }, { 350, 1.0 } };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.percent);
            MidiPlayerMode mode;
            mode.tempoPercent = mode.currentPercent = row.percent;
            player.setPlayerMode (mode);
            player.syncBackingTracks (960 + 2 * 3840);

            EXPECT_DOUBLE_EQ (doc.audio->getStretchRatio(), row.ratio);
            EXPECT_TRUE (doc.audio->isPlaying());
            EXPECT_EQ (doc.audio->getNextReadPosition(), (juce::int64) (4.0 * sampleRate));
            player.stopPlayback();
            EXPECT_FALSE (doc.audio->isPlaying());
        }
    }

    TEST (BackingTrackSync, ThePlayerTakesTheTracksThatHoldAudioInSongOrder)
    {
        MidiTestSong s (1);
        s.addTrack ("Guitar");
        s.song->appendAudioTrack (std::shared_ptr<Track> (s.factory.createAudioTrack()));
        s.song->appendAudioTrack (std::shared_ptr<Track> (s.factory.createAudioTrack()));
        auto second = std::make_shared<AudioTrackData>(), third = std::make_shared<AudioTrackData>();
        const auto& tracks = s.song->getAudioTracks();
        ASSERT_EQ (tracks.size(), 3u);
        tracks[2]->setAudioData (third);
        tracks[1]->setAudioData (second);            // the first holds none

        AudioDataPlayer player (*s.song, nullptr);
        ASSERT_EQ (player.getTracks().size(), 2u);
        EXPECT_EQ (player.getTracks()[0], second);
        EXPECT_EQ (player.getTracks()[1], third);

        // Undecoded audio (rate 0) is not moved, but it starts and stops with the rest; a
        // ratio outside 0..3 plays at 1.
        player.seekAndSetRatio (3.0, -1.0);
        EXPECT_EQ (second->getNextReadPosition(), 0);
        EXPECT_TRUE (second->isPlaying());
        EXPECT_TRUE (third->isPlaying());
        EXPECT_DOUBLE_EQ (second->getStretchRatio(), 1.0);
        player.stopAll();
        EXPECT_FALSE (third->isPlaying());
    }

    //==============================================================================
    /** Records the track parameters it receives. */
    struct ParameterReceiver : MidiReceiver
    {
        void allNotesOff() override {}
        void noteOn (int, int, int, int, bool) override {}
        void noteOff (int, int, int, int, bool) override {}
        void programChange (int, int) override {}
        void controller (int, int, int) override {}
        void pitchBend (int, int, int, bool) override {}
        void auxEvent (int, int, int) override {}
        void resetPitchBend() override {}

        void trackParameter (int id, const juce::String& name, const juce::String& value) override
        {
            received.add (juce::String (id) + " " + name + "=" + value);
        }

        juce::StringArray received;
    };

    TEST (TrackParameters, EveryChannelParameterOfEveryScoreTrackReachesTheReceivers)
    {
        MidiTestSong s (1);
        auto& first = s.addTrack ("Guitar");
        auto& second = s.addTrack ("Bass");

        const std::pair<ScoreTrack*, std::pair<const char*, const char*>> parameters[] {
            { &first, { "gm-channel-1", "3" } }, { &first, { "gm-channel-2", "4" } }, { &second, { "name", "" } } };

        for (const auto& [track, nameValue] : parameters)
        {
            auto parameter = std::make_shared<ChannelInfoParam>();
            parameter->setName (nameValue.first);
            parameter->setValue (nameValue.second);
            track->addChannelParam (parameter);
        }

        SongDoc document (nullptr, nullptr, s.song);
        auto& player = document.getMidiPlayer();
        player.setSynthesizer (std::make_shared<MidiSynthesizerImpl> (nullptr, nullptr, nullptr));
        ParameterReceiver receiver;
        player.getTransmitter()->addReceiver (&receiver);

        player.syncTrackChannels (false);
        player.getTransmitter()->removeReceiver (&receiver);

        const auto a = juce::String (first.getChannelId()), b = juce::String (second.getChannelId());
        EXPECT_EQ (receiver.received.joinIntoString ("|"), a + " gm-channel-1=3|" + a + " gm-channel-2=4|" + b + " name=");
        EXPECT_GE (first.getChannelId(), 1);
    }
}
