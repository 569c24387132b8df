#include "score/model/AudioTrack.h"
#include "score/model/AudioTrackData.h"
#include "score/model/CountDownTrack.h"
#include "score/model/FxSet.h"
#include "score/model/MasterTrack.h"
#include "score/model/MeasureHeader.h"
#include "score/model/MetronomeTrack.h"
#include "score/model/MovieTrack.h"
#include "score/model/PHostTrack.h"
#include "score/model/VornDevice.h"
#include "score/model/VornPresetData.h"
#include "score/model/VornPresetInfo.h"
#include "score/model/VornTrack.h"
#include "score/model/ModelTestUtils.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <functional>

using namespace pvl;

namespace
{
    struct CountingListener : Track::Listener
    {
        void trackVolumeChanged (Track&) override   { ++volume; }
        int volume = 0;
    };
}

TEST (SpecialTracks, CountInAndMetronomeTakeTheirStateFromTheSettings)
{
    test::ScopedTrackServices services;
    SongFactory factory;

    {
        auto countIn = factory.createCountInTrack();
        auto metronome = factory.createMetronomeTrack();

        EXPECT_TRUE (countIn->isVisible());
        EXPECT_FALSE (metronome->isVisible());
        EXPECT_TRUE (countIn->isMuted());
        EXPECT_TRUE (metronome->isMuted());
        EXPECT_TRUE (countIn->isCollapsed());
        EXPECT_EQ (countIn->getNumber(), -4);
        EXPECT_EQ (metronome->getNumber(), -3);
        EXPECT_EQ (countIn->getName(), "Countdown");
        EXPECT_EQ (metronome->getName(), "Metronome");
        EXPECT_EQ (countIn->getInstrument(), 1000);
        EXPECT_EQ (metronome->getInstrument(), 1024);
        EXPECT_EQ (metronome->getProgram(), 127);
        EXPECT_EQ (metronome->getOptionText (0), "Metronome sound 1");
        EXPECT_EQ (countIn->getOptionTitle(), "Countdown sound");
        EXPECT_FALSE (countIn->isPersistent());
        EXPECT_EQ (countIn->getColour(), 0xff2b1cffu);
    }

    services.settings.setValue ("metronome.voice", 9);
    services.settings.setValue ("countdown.voice", -3);
    services.settings.setValue ("countdown.level", -80.0);
    services.settings.setValue ("metronome.level", 10.0);
    services.settings.setValue ("metronome.mute", false);
    services.settings.setValue ("Metronome_def_vis", true);
    services.settings.setValue ("Countdown_def_vis", false);

    auto countIn = factory.createCountInTrack();
    auto metronome = factory.createMetronomeTrack();

    EXPECT_EQ (metronome->getOption(), 5);
    EXPECT_EQ (metronome->getInstrument(), 1029);
    EXPECT_EQ (countIn->getOption(), 0);
    EXPECT_EQ (countIn->getInstrument(), 1000);
    EXPECT_EQ (countIn->getVolumeDb(), -40.0f);
    EXPECT_EQ (metronome->getVolumeDb(), 6.0f);
    EXPECT_FALSE (metronome->isMuted());
    EXPECT_TRUE (metronome->isVisible());
    EXPECT_FALSE (countIn->isVisible());

    // A copy of a song keeps them at the settings' values, under their numbers.
    auto song = factory.createSong();
    EXPECT_EQ (song->getMetronomeTrack()->getNumber(), -3);
    EXPECT_EQ (std::dynamic_pointer_cast<ScoreTrack> (song->getMetronomeTrack())->getInstrument(), 1029);
}

TEST (SpecialTracks, EachClickTrackReadsOnlyItsOwnSettingsAndClonesToItsOwnKind)
{
    test::ScopedTrackServices services;
    SongFactory factory;

    struct Case { const char* prefix; const char* tag; std::function<std::shared_ptr<Track>()> create;
                  int firstInstrument; int maxSound; };

    const Case cases[] =
    {
        { "metronome", "Metronome", [&] { return factory.createMetronomeTrack(); }, 1024, 5 },
        { "countdown", "Countdown", [&] { return factory.createCountInTrack(); }, 1000, 1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.prefix);
        services.settings.clear();
        services.settings.setValue (juce::String (c.prefix) + ".voice", 99);
        services.settings.setValue (juce::String (c.prefix) + ".mute", false);
        services.settings.setValue (juce::String (c.prefix) + ".level", -12.0);

        auto track = std::dynamic_pointer_cast<ScoreTrack> (c.create());
        ASSERT_NE (track, nullptr);
        EXPECT_EQ (track->getOption(), c.maxSound);
        EXPECT_EQ (track->getInstrument(), c.firstInstrument + c.maxSound);
        EXPECT_FALSE (track->isMuted());
        EXPECT_EQ (track->getVolumeDb(), -12.0f);
        EXPECT_EQ (track->getOptionText (c.maxSound), juce::String (c.tag) + " sound " + juce::String (c.maxSound + 1));

        // The other click track keeps its defaults.
        for (auto& other : cases)
        {
            if (&other == &c)
                continue;

            auto untouched = std::dynamic_pointer_cast<ScoreTrack> (other.create());
            EXPECT_TRUE (untouched->isMuted());
            EXPECT_EQ (untouched->getOption(), 0);
            EXPECT_EQ (untouched->getVolumeDb(), 0.0f);
        }

        auto clone = track->clone (factory);
        EXPECT_STREQ (clone->getXmlTag(), c.tag);
        EXPECT_EQ (clone->getNumber(), track->getNumber());
    }
}

TEST (SpecialTracks, AudioMasterAndMovieTracks)
{
    test::ScopedTrackServices services;
    SongFactory factory;

    auto audio = factory.createAudioTrack();
    EXPECT_EQ (audio->getOptionText (5), "L:R -> L:R");
    EXPECT_EQ (audio->getOptionText (2), "R -> L:R");
    EXPECT_EQ (audio->validateOption (7), 2);
    EXPECT_EQ (audio->validateOption (-1), 0);
    EXPECT_EQ (audio->getOption(), 0);
    EXPECT_EQ (audio->getOptionTitle(), "Play mode");
    audio->setNumber (4);
    EXPECT_EQ (audio->getNumber(), -32);

    services.settings.setValue ("master.track.level", -6.0);
    auto master = factory.createMasterTrack();
    EXPECT_EQ (master->getVolumeDb(), -6.0f);
    EXPECT_NEAR (services.masterGain, std::pow (10.0f, -0.3f), 1e-6);

    test::runMessageLoopFor (20);
    CountingListener listener;
    master->addListener (&listener);
    const auto callsBefore = services.masterGainCalls;

    master->setVolumeDb (20.0f, juce::sendNotificationAsync);
    EXPECT_EQ (master->getVolumeDb(), 12.0f);
    EXPECT_NEAR (services.masterGain, 10.0f, 1e-5);

    master->setVolumeDb (20.0f, juce::sendNotificationAsync);
    EXPECT_EQ (services.masterGainCalls, callsBefore + 2);

    master->setVolumeDb (-150.0f, juce::sendNotificationAsync);
    EXPECT_EQ (master->getVolumeDb(), -100.0f);
    EXPECT_EQ (services.masterGain, 0.0f);

    test::runMessageLoopFor (50);
    EXPECT_EQ (listener.volume, 2);
    master->removeListener (&listener);

    master->applyAnySolo (true);
    EXPECT_FALSE (master->isSilencedBySolo());
    EXPECT_EQ (master->getMaxVolumeDb(), 12);
    EXPECT_EQ (master->getNumber(), -11);

    auto movie = factory.createMovieTrack();
    EXPECT_TRUE (movie->isCollapsed());
    movie->setCollapsed (false);
    EXPECT_TRUE (movie->isCollapsed());
    EXPECT_FALSE (movie->isVisible());

    juce::XmlElement element ("Movies");
    element.setAttribute ("visible", 1);
    movie->readXml (nullptr, factory, nullptr, element, 0);
    EXPECT_FALSE (movie->isVisible());

    services.settings.setValue ("Movies_def_vis", true);
    movie->resetToDefaults();
    EXPECT_TRUE (movie->isVisible());
}

TEST (SpecialTracks, PlayAlongAndPluginHostDriveTheirProcessors)
{
    SongFactory factory;

    {
        // Without the processors the tracks behave as plain tracks.
        auto vorn = factory.createVornTrack();
        vorn->setMuted (true);
        vorn->setGain (6.0f, juce::sendNotificationAsync);
        EXPECT_EQ (vorn->getLevelWatcher(), nullptr);
        EXPECT_EQ (factory.createPluginHostTrack()->getInputLevelWatcher(), nullptr);
    }

    test::ScopedTrackServices services;
    services.settings.setValue ("play.along.ch.route", 7);
    services.settings.setValue ("play.along.gain", 40.0);
    services.settings.setValue ("plugin.host.level", -200.0);

    auto vorn = factory.createVornTrack();
    auto& processor = services.getProcessor();

    EXPECT_EQ (vorn->getOption(), 2);
    EXPECT_EQ (processor.getInputRoute(), 2);
    EXPECT_EQ (vorn->getGain(), 12.0f);
    EXPECT_NEAR (processor.getInputGain(), std::pow (10.0f, 0.6f), 1e-4);
    EXPECT_FALSE (vorn->isMuted());
    EXPECT_EQ (vorn->getName(), "Ridu zuder FX");

    vorn->setVolumeDb (-6.0f, juce::sendNotificationAsync);
    vorn->setBalance (0.5f, juce::sendNotificationAsync);
    EXPECT_NEAR (processor.getOutputLevel(), 0.501187f, 1e-5);
    EXPECT_NEAR (processor.getLeftGain(), 0.5f * 0.501187f, 1e-5);
    EXPECT_NEAR (processor.getRightGain(), 0.501187f, 1e-5);

    vorn->applyAnySolo (true);
    EXPECT_TRUE (processor.isMuted());
    EXPECT_EQ (processor.getLeftGain(), 0.0f);
    vorn->setSolo (true);
    vorn->applyAnySolo (true);
    EXPECT_FALSE (processor.isMuted());

    vorn->setGain (-100.0f, juce::sendNotificationAsync);
    EXPECT_EQ (processor.getInputGain(), 0.0f);

    auto host = factory.createPluginHostTrack();
    auto& hostInstance = services.host;
    EXPECT_TRUE (host->isMuted());
    EXPECT_TRUE (hostInstance.isMuted());
    EXPECT_EQ (host->getVolumeDb(), -100.0f);
    EXPECT_EQ (hostInstance.getOutputLevel(), 0.0f);
    EXPECT_EQ (host->getOption(), 1);
    EXPECT_FALSE (host->isVisible());

    // The host is muted by every call, also when the track already was.
    hostInstance.setMuted (false);
    host->setMuted (true);
    EXPECT_TRUE (hostInstance.isMuted());

    host->setMuted (false);
    host->setVolumeDb (0.0f, juce::sendNotificationAsync);
    host->setBalance (-0.25f, juce::sendNotificationAsync);
    EXPECT_EQ (hostInstance.getLeftGain(), 1.0f);
    EXPECT_NEAR (hostInstance.getRightGain(), 0.75f, 1e-6);

    host->setGain (6.0f, juce::sendNotificationAsync);
    EXPECT_NEAR (hostInstance.getGainTarget(), std::pow (10.0f, 0.3f), 1e-5);
}

//==============================================================================
class FxSetFixture : public ::testing::Test
{
protected:
    std::shared_ptr<FxSet> makePreset (const juce::String& name, juce::uint32 colour)
    {
        auto set = factory.createFxSet (0);
        set->setName (name);
        set->setColour (colour);
        return set;
    }

    /** Writes the play-along element and its blobs, and reads them into a new song of the same
        number of bars. */
    std::shared_ptr<Song> roundTrip (const Song& song, std::unique_ptr<juce::XmlElement>& element)
    {
        element = std::make_unique<juce::XmlElement> ("Play_along");
        song.getVornTrack()->writeXml (&builder, *element);
        zip = test::openZip (builder, zipData);

        auto copy = test::makeSong (factory, song.countMeasureHeaders());
        copy->getVornTrack()->readXml (copy.get(), factory, zip.get(), *element, 0);
        return copy;
    }

    test::ScopedTrackServices services;
    SongFactory factory;
    juce::ZipFile::Builder builder;
    juce::MemoryBlock zipData;
    std::unique_ptr<juce::ZipFile> zip;
};

TEST_F (FxSetFixture, IdsColoursAndClones)
{
    auto a = factory.createFxSet (0);
    auto b = factory.createFxSet (0);
    EXPECT_NE (a->getId(), 0u);
    EXPECT_NE (a->getId(), b->getId());
    EXPECT_EQ (a->getColour(), 0u);
    EXPECT_EQ (a->getPreset(), nullptr);
    EXPECT_TRUE (a->getName().isEmpty());

    services.getProcessor().openDevice();
    auto withPreset = factory.createFxSet (42);
    ASSERT_NE (withPreset->getPreset(), nullptr);
    EXPECT_EQ (withPreset->getName(), "Empty Preset");
    withPreset->setName ("Crunch");
    withPreset->setColour (0xff102030);

    auto clone = withPreset->clone (factory);
    EXPECT_EQ (clone->getId(), 42u);
    EXPECT_EQ (clone->getColour(), 0xff102030u);
    EXPECT_EQ (clone->getName(), "Crunch");
    EXPECT_NE (clone->getPreset(), withPreset->getPreset());

    juce::MemoryBlock blob;
    ASSERT_TRUE (withPreset->saveToBlock (blob));
    EXPECT_EQ (blob.getSize() > 12 && std::memcmp (blob.getData(), "VRN1", 4) == 0, true);

    auto restored = factory.createFxSet (42);
    EXPECT_TRUE (restored->loadFromBlock (blob));
    EXPECT_EQ (restored->getName(), "Crunch");
    EXPECT_TRUE (restored->getStoredBlob().isEmpty());

    // Bytes that are no preset blob, or any blob while the device is closed, are kept as they are.
    juce::MemoryBlock junk ("not a preset blob", 17);
    EXPECT_FALSE (restored->loadFromBlock (junk));
    EXPECT_EQ (restored->getStoredBlob(), junk);

    services.getProcessor().closeDevice();
    auto kept = factory.createFxSet (42);
    EXPECT_FALSE (kept->loadFromBlock (blob));
    juce::MemoryBlock written;
    ASSERT_TRUE (kept->saveToBlock (written));
    EXPECT_EQ (written, blob);

    juce::MemoryBlock truncated (blob.getData(), 20);
    EXPECT_FALSE (factory.createFxSet (1)->loadFromBlock (truncated));
    EXPECT_EQ (FxSet::getBlobEntryName (0x2a), "vorn/2a.qnvorn");
}

TEST_F (FxSetFixture, PlayAlongStoresPresetChangesPerBar)
{
    services.getProcessor().openDevice();
    auto song = test::makeSong (factory, 20);
    auto a = makePreset ("A", 0xff00ff00);

    for (int i = 8; i < 16; ++i)
        song->getMeasureHeader (i)->setAttachment (a);

    EXPECT_FALSE (song->getVornTrack()->lacksAudio());

    std::unique_ptr<juce::XmlElement> element;
    auto copy = roundTrip (*song, element);

    auto bars = element->getChildWithTagNameIterator ("Bar");
    std::vector<juce::String> written;

    for (auto* bar : bars)
        written.push_back (bar->getStringAttribute ("num") + ":" + bar->getStringAttribute ("uid") + ":" + bar->getStringAttribute ("colour", "-"));

    EXPECT_EQ (written, (std::vector<juce::String> { "9:" + FxSet::idToString (a->getId()) + ":ff00ff00",
                                                      "17:b29300e99e3b9bcb:-" }));
    ASSERT_GE (zip->getIndexOfFileName (FxSet::getBlobEntryName (a->getId())), 0);

    for (int i = 0; i < 20; ++i)
    {
        auto& set = copy->getMeasureHeader (i)->getAttachment();
        EXPECT_EQ (set != nullptr, i >= 8 && i < 16) << i;

        if (set != nullptr)
        {
            EXPECT_EQ (set->getId(), a->getId());
            EXPECT_EQ (set->getName(), "A");
            EXPECT_EQ (set->getColour(), 0xff00ff00u);
        }
    }

    EXPECT_TRUE (copy->getVornTrack()->isCollapsed());
    EXPECT_TRUE (factory.createSong()->getVornTrack()->lacksAudio());
}

TEST_F (FxSetFixture, RepeatedPresetsShareOneSetWhenRead)
{
    services.getProcessor().openDevice();
    auto song = test::makeSong (factory, 6);
    auto a = makePreset ("A", 0xff000001);
    auto b = makePreset ("B", 0);

    for (int i = 0; i < 6; ++i)
        song->getMeasureHeader (i)->setAttachment (i < 2 ? a : i < 4 ? b : a);

    std::unique_ptr<juce::XmlElement> element;
    auto copy = roundTrip (*song, element);

    EXPECT_EQ (element->getNumChildElements(), 3);
    EXPECT_EQ (element->getChildElement (1)->getStringAttribute ("colour"), "0");
    EXPECT_EQ (copy->getMeasureHeader (0)->getAttachment(), copy->getMeasureHeader (5)->getAttachment());
    EXPECT_NE (copy->getMeasureHeader (0)->getAttachment(), copy->getMeasureHeader (2)->getAttachment());
    EXPECT_EQ (copy->getMeasureHeader (2)->getAttachment()->getName(), "B");
}

TEST_F (FxSetFixture, BarsOutsideTheSongOnlyChangeTheCurrentPreset)
{
    services.getProcessor().openDevice();
    auto song = test::makeSong (factory, 12);
    std::shared_ptr<FxSet> sets[3];
    juce::XmlElement element ("Play_along");

    const std::pair<int, const char*> bars[] = { { 5, "A" }, { 0, "B" }, { 9, "C" } };

    for (int i = 0; i < 3; ++i)
    {
        sets[i] = makePreset (bars[i].second, 0);
        juce::MemoryBlock blob;
        ASSERT_TRUE (sets[i]->saveToBlock (blob));
        builder.addEntry (new juce::MemoryInputStream (blob, true), 0, FxSet::getBlobEntryName (sets[i]->getId()), {});

        auto* bar = element.createNewChildElement ("Bar");
        bar->setAttribute ("num", bars[i].first);
        bar->setAttribute ("uid", FxSet::idToString (sets[i]->getId()));
    }

    zip = test::openZip (builder, zipData);
    song->getVornTrack()->readXml (song.get(), factory, zip.get(), element, 0);

    for (int i = 0; i < 12; ++i)
    {
        auto& set = song->getMeasureHeader (i)->getAttachment();
        const juce::String expected = i < 4 ? "" : i < 8 ? "B" : "C";
        EXPECT_EQ (set != nullptr ? set->getName() : juce::String(), expected) << i;
    }

    EXPECT_EQ (song->getMeasureHeader (4)->getAttachment()->getColour(), FxSet::defaultReadColour);
}

TEST_F (FxSetFixture, PresetsReadWithoutADeviceAreWrittenBackUnchanged)
{
    services.getProcessor().openDevice();
    auto song = test::makeSong (factory, 4);
    auto a = makePreset ("Lead", 0xff123456);
    song->getMeasureHeader (2)->setAttachment (a);

    juce::MemoryBlock original;
    ASSERT_TRUE (a->saveToBlock (original));

    services.getProcessor().closeDevice();

    // Read while no device is open: the set keeps the blob's bytes instead of a preset.
    std::unique_ptr<juce::XmlElement> element;
    auto reread = roundTrip (*song, element);

    auto& kept = reread->getMeasureHeader (2)->getAttachment();
    ASSERT_NE (kept, nullptr);
    EXPECT_EQ (kept->getPreset(), nullptr);
    EXPECT_EQ (kept->getStoredBlob(), original);
    EXPECT_EQ (kept->getColour(), 0xff123456u);
    EXPECT_EQ (reread->getMeasureHeader (1)->getAttachment(), nullptr);

    juce::ZipFile::Builder saved;
    juce::XmlElement savedElement ("Play_along");
    reread->getVornTrack()->writeXml (&saved, savedElement);
    juce::MemoryBlock savedData;
    auto savedZip = test::openZip (saved, savedData);

    const auto index = savedZip->getIndexOfFileName (FxSet::getBlobEntryName (a->getId()));
    ASSERT_GE (index, 0);
    std::unique_ptr<juce::InputStream> stream (savedZip->createStreamForEntry (index));
    juce::MemoryBlock savedBlob;
    stream->readIntoMemoryBlock (savedBlob);
    EXPECT_EQ (savedBlob, original);
    EXPECT_EQ (savedElement.getChildElement (0)->getStringAttribute ("colour"), "ff123456");

    // Once a device is open the kept bytes become the preset again.
    services.getProcessor().openDevice();
    auto restored = test::makeSong (factory, 4);
    restored->getVornTrack()->readXml (restored.get(), factory, savedZip.get(), savedElement, 0);
    ASSERT_NE (restored->getMeasureHeader (2)->getAttachment(), nullptr);
    EXPECT_EQ (restored->getMeasureHeader (2)->getAttachment()->getName(), "Lead");
    EXPECT_EQ (restored->getMeasureHeader (3)->getAttachment(), nullptr);
}
