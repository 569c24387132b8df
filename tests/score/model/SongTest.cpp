#include "score/model/AudioTrack.h"
#include "score/model/AudioTrackData.h"
#include "score/model/ChannelInfo.h"
#include "score/model/ChannelInfoParam.h"
#include "score/model/CountDownTrack.h"
#include "score/model/GSarnset.h"
#include "score/model/MasterTrack.h"
#include "score/model/MetronomeTrack.h"
#include "score/model/MovieTrack.h"
#include "score/model/PHostTrack.h"
#include "score/model/VornTrack.h"
#include "score/model/ModelTestUtils.h"
#include "score/model/SongEquality.h"

#include <gtest/gtest.h>

using namespace pvl;

namespace
{
    struct RecordingListener : Song::Listener
    {
        void trackAdded (const std::shared_ptr<Track>& t) override      { events.push_back ("+" + juce::String (t->getNumber())); }
        void trackRemoved (const std::shared_ptr<Track>& t) override    { events.push_back ("-" + juce::String (t->getNumber())); }

        std::vector<juce::String> events;
    };

    std::shared_ptr<ScoreTrack> makeTrack (SongFactory& factory, int number)
    {
        auto track = factory.createScoreTrack();
        track->setNumber (number);
        return track;
    }
}

TEST (Song, NewSongHoldsItsSpecialTracks)
{
    SongFactory factory;
    auto song = factory.createSong();

    EXPECT_EQ (song->countScoreTracks(), 0);
    EXPECT_EQ (song->countMeasureHeaders(), 0);
    ASSERT_EQ (song->getAudioTracks().size(), 1u);

    const std::pair<int, const char*> lookups[] =
    {
        { -3, "Metronome" }, { -4, "Countdown" }, { -8, "Play_along" }, { -9, "Movies" },
        { -10, "Plugin_Host" }, { -11, "Master_track" }, { -32, "Backing_track" }
    };

    for (auto [number, tag] : lookups)
    {
        auto track = song->getTrackByNumber (number);
        ASSERT_NE (track, nullptr) << number;
        EXPECT_STREQ (track->getXmlTag(), tag);
        EXPECT_EQ (track->getNumber(), number);
        EXPECT_EQ (track->getSong(), song.get());
    }

    EXPECT_EQ (song->getTrackByNumber (-32), song->getAudioTracks().front());
    EXPECT_EQ (song->getTrackByNumber (0), nullptr);
    EXPECT_EQ (song->getTrackByNumber (-5), nullptr);
    EXPECT_EQ (song->getTrackByNumber (1), nullptr);

    const std::vector<std::shared_ptr<Track>> special { song->getMetronomeTrack(), song->getVornTrack(),
                                                         song->getPluginHostTrack(), song->getMovieTrack() };
    EXPECT_EQ (song->getSpecialTracks(), special);

    auto control = special;
    control.push_back (song->getAudioTracks().front());
    EXPECT_EQ (song->getControlTracks(), control);

    EXPECT_EQ (song->getMetronomeTrack()->getChannelId(), 1024);
    EXPECT_EQ (song->getCountInTrack()->getChannelId(), 1000);
}

TEST (Song, InsertRemoveAndMoveScoreTracks)
{
    SongFactory factory;
    auto song = factory.createSong();
    RecordingListener listener;
    song->addListener (&listener);

    auto first = makeTrack (factory, 1);
    auto second = makeTrack (factory, 2);
    song->insertTrack (first, -1);
    song->insertTrack (second, 99);
    EXPECT_EQ (song->getScoreTracks(), (std::vector<std::shared_ptr<Track>> { first, second }));

    auto seventh = makeTrack (factory, 7);
    seventh->setChannelId (5);
    song->insertTrack (seventh, 0);
    EXPECT_EQ (song->getScoreTracks().front(), seventh);
    EXPECT_EQ (seventh->getChannelId(), -1);
    EXPECT_EQ (song->getNextTrackNumber(), 8);
    EXPECT_EQ (song->getTrackByNumber (7), seventh);

    // A second track under the same number replaces the lookup entry; both stay listed.
    auto twin = makeTrack (factory, 2);
    song->insertTrack (twin, -1);
    EXPECT_EQ (song->countScoreTracks(), 4);
    EXPECT_EQ (song->getTrackByNumber (2), twin);

    song->moveTrack (0, twin);
    EXPECT_EQ (song->getScoreTracks().front(), twin);
    song->moveTrack (-1, twin);
    EXPECT_EQ (song->getScoreTracks().back(), twin);

    // Removing the replaced track leaves its twin's entry alone.
    song->removeTrack (second);
    EXPECT_EQ (song->countScoreTracks(), 3);
    EXPECT_EQ (song->getTrackByNumber (2), twin);
    EXPECT_EQ (second->getSong(), song.get());

    song->insertTrack (nullptr, 0);
    EXPECT_EQ (listener.events, (std::vector<juce::String> { "+1", "+2", "+7", "+2", "-2" }));
    song->removeListener (&listener);
}

TEST (Song, ClearKeepsOneResetBackingTrack)
{
    test::ScopedTrackServices services;
    SongFactory factory;
    auto song = test::makeSong (factory, 3);
    song->setName ("Song");
    song->setRemarks ("Remarks");
    song->setShowRemarks (true);
    song->insertTrack (makeTrack (factory, 4), -1);
    song->appendAudioTrack (factory.createAudioTrack());
    song->getAudioTracks().front()->setVolumeDb (-6.0f, juce::sendNotificationAsync);
    song->getMetronomeTrack()->setVisible (true);
    song->addPluginSet (factory.createPluginSet());

    song->clear (false);

    EXPECT_TRUE (song->getName().isEmpty());
    EXPECT_TRUE (song->getRemarks().isEmpty());
    EXPECT_TRUE (song->isShowRemarks());
    EXPECT_EQ (song->countScoreTracks(), 0);
    EXPECT_EQ (song->countMeasureHeaders(), 0);
    EXPECT_EQ (song->getNextTrackNumber(), 1);
    EXPECT_EQ (song->getTrackByNumber (4), nullptr);
    ASSERT_EQ (song->getAudioTracks().size(), 1u);
    EXPECT_EQ (song->getAudioTracks().front()->getVolumeDb(), 0.0f);
    EXPECT_FALSE (song->getMetronomeTrack()->isVisible());
    EXPECT_EQ (song->getControlTracks().size(), 5u);
    EXPECT_EQ (song->getPluginSets().size(), 1u);

    song->clear (true);
    EXPECT_TRUE (song->getPluginSets().empty());
}

TEST (Song, CopiesBelongToTheTargetAndAreItsOwnTracks)
{
    test::ScopedTrackServices services;
    SongFactory factory;
    auto source = test::makeSong (factory, 2);
    source->setArtist ("Artist");
    source->setShowRemarks (true);
    source->getMeasureHeader (1)->setCloseRepeat (2);

    auto track = makeTrack (factory, 3);
    track->setName ("Lead");
    track->setSong (source.get());
    track->insertMeasure (-1, factory.createMeasure (source->getMeasureHeader (0)));
    track->insertMeasure (-1, factory.createMeasure (source->getMeasureHeader (1)));
    source->insertTrack (track, -1);

    source->getVornTrack()->setGain (3.0f, juce::sendNotificationAsync);
    source->getMovieTrack()->setVisible (true);

    auto audio = factory.createAudioTrackData();
    audio->setFileData (juce::MemoryBlock ("RIFF0000WAVE", 12), "loop.wav");
    source->getAudioTracks().front()->setAudioData (audio);
    source->appendAudioTrack (factory.createAudioTrack());
    source->getAudioTracks().back()->setVolumeDb (-12.0f, juce::sendNotificationAsync);

    auto target = factory.createSong();
    RecordingListener listener;
    target->addListener (&listener);
    source->copyTo (factory, *target, true);
    target->removeListener (&listener);

    EXPECT_EQ (target->getArtist(), "Artist");
    EXPECT_TRUE (target->isShowRemarks());
    ASSERT_EQ (target->countMeasureHeaders(), 2);
    EXPECT_NE (target->getMeasureHeader (0), source->getMeasureHeader (0));
    EXPECT_EQ (target->getMeasureHeader (1)->getCloseRepeat(), 2);
    EXPECT_EQ (target->getMeasureHeader (1)->getSong(), target.get());
    EXPECT_EQ (listener.events, (std::vector<juce::String> { "+3" }));

    auto copy = std::dynamic_pointer_cast<ScoreTrack> (target->getTrackByNumber (3));
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, track);
    EXPECT_EQ (copy->getName(), "Lead");
    EXPECT_EQ (copy->getMeasure (1)->getHeader(), target->getMeasureHeader (1));
    EXPECT_EQ (target->getNextTrackNumber(), source->getNextTrackNumber());

    // Every special and backing track of the target is a copy that belongs to it, and its
    // lookup by number gives the same objects as its lists.
    for (auto& special : target->getSpecialTracks())
    {
        EXPECT_EQ (special->getSong(), target.get());
        EXPECT_EQ (target->getTrackByNumber (special->getNumber()), special);
        EXPECT_EQ (std::count (source->getSpecialTracks().begin(), source->getSpecialTracks().end(), special), 0);
    }

    EXPECT_EQ (target->getVornTrack()->getGain(), 3.0f);
    EXPECT_TRUE (target->getMovieTrack()->isVisible());

    ASSERT_EQ (target->getAudioTracks().size(), 2u);

    for (auto& backing : target->getAudioTracks())
    {
        EXPECT_EQ (backing->getSong(), target.get());
        EXPECT_NE (std::find (target->getControlTracks().begin(), target->getControlTracks().end(), backing),
                   target->getControlTracks().end());
    }

    EXPECT_EQ (target->getTrackByNumber (-32), target->getAudioTracks().front());
    ASSERT_NE (target->getAudioTracks().front()->getAudioData(), nullptr);
    EXPECT_NE (target->getAudioTracks().front()->getAudioData(), audio);
    EXPECT_EQ (target->getAudioTracks().front()->getAudioData()->getFileData(), audio->getFileData());
    EXPECT_EQ (target->getAudioTracks().back()->getVolumeDb(), -12.0f);
    EXPECT_EQ (target->getControlTracks().size(), 6u);

    // Without the audio the target keeps its own single reset backing track, which stays one
    // of its control rows.
    auto plain = factory.createSong();
    source->copyTo (factory, *plain, false);
    ASSERT_EQ (plain->getAudioTracks().size(), 1u);
    EXPECT_EQ (plain->getAudioTracks().front()->getAudioData(), nullptr);
    EXPECT_EQ (plain->getControlTracks().back(), plain->getAudioTracks().front());
}

TEST (Song, ChannelDescriptions)
{
    test::ScopedTrackServices services;
    SongFactory factory;
    auto song = factory.createSong();

    for (int n = 1; n <= 3; ++n)
        song->insertTrack (makeTrack (factory, n), -1);

    auto third = std::dynamic_pointer_cast<ScoreTrack> (song->getScoreTracks()[2]);
    third->setName ("Bass");
    third->setInstrument (34);
    third->setBalance (-1.0f, juce::sendNotificationAsync);
    third->addString (factory.createInstrString());
    auto param = factory.createChannelInfoParam();
    param->setName ("gm-channel-1");
    param->setValue ("3");
    third->addChannelParam (param);

    const auto& infos = song->buildChannelInfos (factory);
    ASSERT_EQ (infos.size(), 3u);
    EXPECT_EQ (infos[0]->channel, 1);
    EXPECT_EQ (infos[0]->balance, 64);
    EXPECT_EQ (infos[2]->channel, 3);
    EXPECT_EQ (infos[2]->program, 33);
    EXPECT_EQ (infos[2]->balance, 0);
    EXPECT_EQ (infos[2]->name, "Bass");
    EXPECT_EQ (infos[2]->stringCount, 1);
    EXPECT_EQ (infos[2]->volume, volumeDbToLevel (0.0f));
    ASSERT_EQ (infos[2]->parameters.size(), 1u);
    EXPECT_NE (infos[2]->parameters[0], param);
    EXPECT_EQ (infos[2]->parameters[0]->getValue(), "3");

    auto outside = makeTrack (factory, 9);
    outside->setSong (song.get());
    EXPECT_EQ (outside->createChannelInfo (factory)->channel, 0);

    // Copying shares the parameters; applying makes new ones.
    ChannelInfo copy;
    infos[2]->copyTo (copy);
    EXPECT_EQ (copy.parameters[0], infos[2]->parameters[0]);

    copy.balance = 127;
    copy.program = 300;
    copy.bank = 128;
    copy.volume = 0;
    outside->applyChannelInfo (&copy, factory);
    EXPECT_EQ (outside->getBalance(), 1.0f);
    EXPECT_EQ (outside->getProgram(), 127);
    EXPECT_EQ (outside->getInstrument(), 0);
    EXPECT_EQ (outside->getVolumeDb(), Track::silentVolumeDb);
    ASSERT_EQ (outside->getChannelParams().size(), 1u);
    EXPECT_NE (outside->getChannelParams()[0], copy.parameters[0]);

    copy.balance = 0;
    outside->applyChannelInfo (&copy, factory);
    EXPECT_EQ (outside->getBalance(), -1.0f);
    outside->applyChannelInfo (nullptr, factory);

    song->clearChannelInfos();
    EXPECT_TRUE (song->getChannelInfos().empty());
}
