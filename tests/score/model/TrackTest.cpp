#include "score/model/AudioTrackData.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "support/TestHelpers.h"
#include "ModelTestUtils.h"

#include <map>

using namespace pvl;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace track_test
{
    /** A track kind with chosen capabilities, for the base-class paths that score tracks lack. */
    class TestTrack : public Track
    {
    public:
        TestTrack (juce::uint8 trackCaps, juce::uint8 mixerCaps, int maxVolume = 6)
            : maxVolumeDb (maxVolume)
        {
            setCapabilities (trackCaps, mixerCaps);
            resetToDefaults();
            updateRowHeights();
        }

        const char* getXmlTag() const override                      { return "Test_track"; }
        std::shared_ptr<Track> clone (SongFactory&) const override  { return std::make_shared<TestTrack> (getTrackCapabilities(), getMixerCapabilities(), maxVolumeDb); }
        int getMaxVolumeDb() const override                         { return maxVolumeDb; }

    private:
        int maxVolumeDb;
    };

    constexpr juce::uint8 audioTrackCaps = Track::Hideable | Track::Collapsible | Track::Lockable | Track::MuteSolo;
    constexpr juce::uint8 audioMixerCaps = Track::HasOption | Track::HasVolume | Track::HasPan | Track::HoldsAudio | Track::HasEq;

    /** Counts the notifications a track sends. */
    struct Recorder : public Track::Listener
    {
        void trackCollapseChanged (Track&) override     { ++counts["collapse"]; }
        void trackVisibilityChanged (Track&) override   { ++counts["visibility"]; }
        void trackNameChanged (Track& t) override       { ++counts["name"]; lastName = t.getName(); }
        void trackColourChanged (Track&) override       { ++counts["colour"]; }
        void trackLockChanged (Track&) override         { ++counts["lock"]; }
        void trackMuteChanged (Track&) override         { ++counts["mute"]; }
        void trackSoloChanged (Track&) override         { ++counts["solo"]; }
        void trackOptionChanged (Track&) override       { ++counts["option"]; }
        void trackGainChanged (Track&) override         { ++counts["gain"]; }
        void trackVolumeChanged (Track&) override       { ++counts["volume"]; }
        void trackBalanceChanged (Track&) override      { ++counts["balance"]; }
        void trackChanged (Track&) override             { ++counts["changed"]; }
        void trackAudioChanged (Track&) override        { ++counts["audio"]; }
        void trackReverbChanged (Track&) override       { ++counts["reverb"]; }

        std::map<juce::String, int> counts;
        juce::String lastName;
    };

    /** Lets every notification posted so far arrive. */
    void deliverPosted()
    {
        test::runMessageLoopFor (20);
    }

    struct TrackFixture : public ::testing::Test
    {
        TrackFixture()
        {
            deliverPosted();   // notifications of the tracks' construction
        }

        SongFactory factory;
    };
}
using namespace track_test;

TEST_F (TrackFixture, NewScoreTrackDefaults)
{
    auto track = factory.createScoreTrack();
    EXPECT_TRUE (track->isVisible());
    EXPECT_FALSE (track->isCollapsed()) << "score tracks start expanded";
    EXPECT_FALSE (track->isLocked() || track->isMuted() || track->isSolo());
    EXPECT_EQ (track->getOption(), -1);
    EXPECT_EQ (track->getVolumeDb(), 0.0f);
    EXPECT_EQ (track->getBalance(), 0.0f);
    EXPECT_EQ (track->getProgram(), 25);
    EXPECT_EQ (track->getColour(), 0u);
    EXPECT_EQ (track->getName(), "");
    EXPECT_EQ (track->getNumber(), -1);
    EXPECT_EQ (track->getChannelId(), -1);
    EXPECT_EQ (track->getTrackCapabilities(), 0xEE);
    EXPECT_EQ (track->getMixerCapabilities(), 0x1D);
    EXPECT_EQ (track->getKindData (2), 2);
    EXPECT_EQ (Track::getDefaultName(), "Noname track");
    EXPECT_GT (track->getExpandedHeight(), track->getCollapsedHeight());
}

TEST_F (TrackFixture, ChangesArriveLaterOnePerChangedValue)
{
    auto track = factory.createScoreTrack();
    Recorder recorder;
    track->addListener (&recorder);

    track->setName ("Lead");
    track->setName ("Lead");
    track->setName ("lead");
    track->setLocked (true);
    track->setVisible (false);   // score tracks cannot be hidden
    track->setVolumeDb (-3.0f, juce::dontSendNotification);
    track->setBalance (0.5f, juce::sendNotificationAsync);

    EXPECT_TRUE (recorder.counts.empty()) << "nothing is delivered inside the setter";

    deliverPosted();
    EXPECT_EQ (recorder.counts["name"], 2);
    EXPECT_EQ (recorder.lastName, "lead");
    EXPECT_EQ (recorder.counts["lock"], 1);
    EXPECT_EQ (recorder.counts["visibility"], 0);
    EXPECT_EQ (recorder.counts["volume"], 0);
    EXPECT_EQ (recorder.counts["balance"], 1);
    EXPECT_TRUE (track->isVisible());

    track->removeListener (&recorder);
}

TEST_F (TrackFixture, QueuedNotificationsOfADestroyedTrackAreDropped)
{
    Recorder recorder;

    {
        auto track = factory.createScoreTrack();
        track->addListener (&recorder);
        track->setName ("Gone");
        track->setMuted (true);
    }

    deliverPosted();
    EXPECT_TRUE (recorder.counts.empty());
}

TEST_F (TrackFixture, HidingASoloedTrackClearsItsSolo)
{
    auto track = std::make_shared<TestTrack> (audioTrackCaps, audioMixerCaps);
    Recorder recorder;
    track->addListener (&recorder);

    track->setSolo (true);
    deliverPosted();
    recorder.counts.clear();

    track->setVisible (false);
    EXPECT_FALSE (track->isSolo());
    EXPECT_EQ (track->getRowHeight(), 0);

    deliverPosted();
    EXPECT_EQ (recorder.counts["visibility"], 1);
    EXPECT_EQ (recorder.counts["solo"], 1);
    track->removeListener (&recorder);
}

TEST_F (TrackFixture, AudioTrackExpandsOnlyWithAudio)
{
    auto track = std::make_shared<TestTrack> (audioTrackCaps, audioMixerCaps);
    track->setCollapsed (false);
    EXPECT_TRUE (track->isCollapsed());
    EXPECT_TRUE (track->lacksAudio());

    track->setMuted (true);
    track->setVolumeDb (-200.0f, juce::sendNotificationAsync);

    auto audio = factory.createAudioTrackData();
    track->setAudioData (audio);
    EXPECT_TRUE (track->hasContent());
    EXPECT_TRUE (audio->isMuted());
    EXPECT_EQ (audio->getGain(), 0.0f);
    EXPECT_EQ (track->getVolumeDb(), -100.0f);

    track->setCollapsed (false);
    EXPECT_FALSE (track->isCollapsed());

    track->setMuted (false);
    track->setVolumeDb (0.0f, juce::sendNotificationAsync);
    track->setBalance (-0.5f, juce::sendNotificationAsync);
    EXPECT_FLOAT_EQ (audio->getLeftGain(), 1.0f);
    EXPECT_FLOAT_EQ (audio->getRightGain(), 0.5f);

    track->applyAnySolo (true);
    EXPECT_TRUE (track->isSilencedBySolo());
    EXPECT_EQ (audio->getLeftGain(), 0.0f);

    track->setAudioData (nullptr);
    EXPECT_EQ (track->getOption(), 0);
    EXPECT_TRUE (track->lacksAudio());
}

TEST_F (TrackFixture, VolumeAndBalanceLimits)
{
    auto score = factory.createScoreTrack();
    auto loud = std::make_shared<TestTrack> (0, Track::HasVolume, 12);
    auto noPan = std::make_shared<TestTrack> (0, Track::HasVolume);

    score->setVolumeDb (20.0f, juce::sendNotificationAsync);
    loud->setVolumeDb (20.0f, juce::sendNotificationAsync);
    EXPECT_EQ (score->getVolumeDb(), 6.0f);
    EXPECT_EQ (loud->getVolumeDb(), 12.0f);

    score->setVolumeDb (std::numeric_limits<float>::quiet_NaN(), juce::sendNotificationAsync);
    EXPECT_EQ (score->getVolumeDb(), 6.0f);

    struct Case { float balance; int midi; };
    const Case balances[] = { { 3.0f, 127 }, { 1.0f, 127 }, { 0.0f, 64 }, { -1.0f, 0 }, { -7.0f, 0 }, { 0.5f, 95 } };

    for (auto& c : balances)
    {
        score->setBalance (c.balance, juce::sendNotificationAsync);
        EXPECT_EQ (score->getMidiBalance(), c.midi) << c.balance;
    }

    const std::pair<int, float> pans[] = { { 64, 0.0f }, { 0, -1.0f }, { 127, 1.0f }, { 200, 1.0f }, { -5, -1.0f } };

    for (auto& [pan, balance] : pans)
    {
        score->setMidiBalance (pan);
        EXPECT_FLOAT_EQ (score->getBalance(), balance) << pan;
    }

    noPan->setBalance (0.7f, juce::sendNotificationAsync);
    EXPECT_EQ (noPan->getMidiBalance(), 64);

    const std::pair<int, float> levels[] = { { 0, -100.0f }, { -3, -100.0f }, { 127, 6.0f }, { 110, 110.0f / 127.0f * 46.0f - 40.0f }, { 1, 1.0f / 127.0f * 46.0f - 40.0f } };

    for (auto& [level, dB] : levels)
        EXPECT_FLOAT_EQ (volumeLevelToDb (level), dB) << level;

    EXPECT_EQ (volumeDbToLevel (0.0f), 110);
    EXPECT_EQ (volumeDbToLevel (-100.0f), 0);
    EXPECT_EQ (volumeDbToLevel (6.0f), 127);
}

TEST_F (TrackFixture, InstrumentCodesSelectBankAndProgram)
{
    auto track = factory.createScoreTrack();
    Recorder recorder;
    track->addListener (&recorder);

    struct Case { int code; int bank; int program; int instrument; int notifications; };

    const Case cases[] =
    {
        { 0,    128, 0,   0,   1 },
        { 0,    128, 0,   0,   0 },
        { 30,   0,   29,  30,  1 },
        { 129,  0,   127, 128, 1 },
        { -5,   0,   0,   1,   1 },
        { 1000, 0,   127, 128, 0 },
        { 1026, 0,   127, 128, 0 },
    };

    for (auto& c : cases)
    {
        recorder.counts.clear();
        track->setInstrument (c.code);
        EXPECT_EQ (track->getBank(), c.bank) << c.code;
        EXPECT_EQ (track->getProgram(), c.program) << c.code;
        EXPECT_EQ (track->getInstrument(), c.instrument) << c.code;
        EXPECT_EQ (recorder.counts["option"], c.notifications) << c.code << " notifies at once";
    }

    for (int code = 0; code <= 128; ++code)
    {
        track->setInstrument (code);
        EXPECT_EQ (track->getInstrument(), code);
    }

    track->removeListener (&recorder);
}

TEST_F (TrackFixture, ReverbSend)
{
    auto track = factory.createScoreTrack();
    track->setReverb (0.5f);
    EXPECT_EQ (track->getReverbSend(), 64);
    track->setReverb (7.0f);
    EXPECT_FLOAT_EQ (track->getReverb(), 1.0f);

    auto noChannel = std::make_shared<TestTrack> (0, Track::HasVolume);
    noChannel->setReverb (1.0f);
    EXPECT_EQ (noChannel->getReverb(), 0.0f);
}

TEST_F (TrackFixture, CommonAttributes)
{
    struct Case { const char* label; const char* xml; std::function<void (const ScoreTrack&)> check; };

    const Case cases[] =
    {
        { "volume takes precedence over vol_db", R"(<Track volume="110" vol_db="-20"/>)",
          [] (const ScoreTrack& t) { EXPECT_NEAR (t.getVolumeDb(), -0.157f, 0.001f); } },
        { "vol_db alone", R"(<Track vol_db="-20.5"/>)",
          [] (const ScoreTrack& t) { EXPECT_EQ (t.getVolumeDb(), -20.5f); } },
        { "program keeps its low byte", R"(<Track program="300"/>)",
          [] (const ScoreTrack& t) { EXPECT_EQ (t.getProgram(), 44); } },
        { "program above 127", R"(<Track program="200"/>)",
          [] (const ScoreTrack& t) { EXPECT_EQ (t.getProgram(), 127); } },
        { "legacy balance after pan", R"(<Track pan="-0.5" balance="127"/>)",
          [] (const ScoreTrack& t) { EXPECT_EQ (t.getBalance(), 1.0f); } },
        { "missing opt reads as 0", R"(<Track/>)",
          [] (const ScoreTrack& t) { EXPECT_EQ (t.getOption(), 0); } },
        { "opt is limited to the instrument range", R"(<Track opt="500"/>)",
          [] (const ScoreTrack& t) { EXPECT_EQ (t.getOption(), 128); } },
        { "colour", R"(<Track color="ff336699"/>)",
          [] (const ScoreTrack& t) { EXPECT_EQ (t.getColour(), 0xff336699u); } },
        { "flags", R"(<Track lock="1" solo="yes" mute="true" collapse="1" visible="0"/>)",
          [] (const ScoreTrack& t) { EXPECT_TRUE (t.isLocked() && t.isSolo() && t.isMuted() && t.isCollapsed() && t.isVisible()); } },
        { "drum bank", R"(<Track bank="128" program="0"/>)",
          [] (const ScoreTrack& t) { EXPECT_EQ (t.getInstrument(), 0); } },
    };

    for (auto& c : cases)
    {
        auto track = factory.createScoreTrack();
        track->readXml (nullptr, factory, nullptr, *test::parseXml (c.xml), 1);
        SCOPED_TRACE (c.label);
        c.check (*track);
        EXPECT_FALSE (track->isLoading());
    }

    auto uncoloured = factory.createScoreTrack();
    uncoloured->setColour (0x00ff0000);
    juce::XmlElement element ("Track");
    uncoloured->writeXml (nullptr, element);
    EXPECT_FALSE (element.hasAttribute ("color"));
    EXPECT_FALSE (element.hasAttribute ("pan"));
    EXPECT_FALSE (element.hasAttribute ("gain"));
}

TEST_F (TrackFixture, CopyKeepsTheExactVolume)
{
    auto song = test::makeSong (factory, 1);
    auto source = factory.createScoreTrack();
    source->setName ("Rhythm");
    source->setColour (0xff112233);
    source->setLocked (true);
    source->setBalance (-0.25f, juce::sendNotificationAsync);
    source->setReverb (0.3f);

    for (float dB : { 0.0f, -0.157f, -12.3f, 6.0f, -100.0f })
    {
        source->setVolumeDb (dB, juce::sendNotificationAsync);
        auto copy = source->clone (factory);
        copy->setSong (song.get());
        source->copyTo (factory, *copy, false);

        EXPECT_EQ (copy->getVolumeDb(), source->getVolumeDb()) << dB;
        EXPECT_EQ (copy->getName(), "Rhythm");
        EXPECT_EQ (copy->getColour(), 0xff112233u);
        EXPECT_TRUE (copy->isLocked());
        EXPECT_EQ (copy->getBalance(), -0.25f);
        EXPECT_EQ (copy->getReverbSend(), source->getReverbSend());
        EXPECT_EQ (copy->getExpandedHeight(), source->getExpandedHeight());
    }
}
