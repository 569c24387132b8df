#include "score/model/AudioTrack.h"
#include "score/model/AudioTrackData.h"
#include "score/model/FxSet.h"
#include "score/model/GSarnset.h"
#include "score/model/TrackTimeline.h"
#include "score/model/VornTrack.h"
#include "platform/Launcher.h"
#include "support/TestHelpers.h"
#include "ModelTestUtils.h"
#include "RichSongBuilder.h"
#include "SongEquality.h"

#include <gtest/gtest.h>

using namespace pvl;

namespace
{
    /** Writes a song the way the native writer does: the plug-in set list and the tracks'
        entries through Song::writeXml, then the document as "the_song.dat" (text and a zero byte). */
    struct WrittenSong
    {
        WrittenSong (const Song& song)
        {
            song.writeXml (&builder, root);
            documentText = root.toString();

            juce::MemoryBlock text (documentText.toRawUTF8(), documentText.getNumBytesAsUTF8());
            text.append ("", 1);
            builder.addEntry (new juce::MemoryInputStream (text, true), 9, "the_song.dat", juce::Time::getCurrentTime());
            zip = test::openZip (builder, zipData);
        }

        juce::MemoryBlock readRawEntry (const juce::String& name) const
        {
            juce::MemoryBlock data;
            const auto index = zip->getIndexOfFileName (name);

            if (index >= 0)
            {
                std::unique_ptr<juce::InputStream> stream (zip->createStreamForEntry (index));
                stream->readIntoMemoryBlock (data);
            }

            return data;
        }

        /** The entry's text without its trailing zero byte. */
        juce::String readEntry (const juce::String& name) const
        {
            const auto data = readRawEntry (name);
            auto size = data.getSize();

            while (size > 0 && data[size - 1] == 0)
                --size;

            return juce::String::fromUTF8 (static_cast<const char*> (data.getData()), (int) size);
        }

        std::shared_ptr<Song> read (SongFactory& factory) const
        {
            auto document = juce::parseXML (readEntry ("the_song.dat"));
            EXPECT_NE (document, nullptr);

            auto song = factory.createSong();

            if (document != nullptr)
                song->readXml (factory, zip.get(), *document);

            return song;
        }

        juce::XmlElement root { "Score" };
        juce::String documentText;
        juce::ZipFile::Builder builder;
        juce::MemoryBlock zipData;
        std::unique_ptr<juce::ZipFile> zip;
    };

    void expectWellFormed (const juce::String& text, const juce::String& name)
    {
        const auto file = test::makeTempFolder ("xml").getChildFile (name);
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));

        const auto outcome = plat::Launcher::run ({ "xmllint", "--noout", file.getFullPathName() }, true, 30000);
        EXPECT_TRUE (outcome.succeeded()) << name << ": " << outcome.errorMessage << " exit " << outcome.exitCode;
    }

    std::shared_ptr<Song> readDocument (SongFactory& factory, const juce::String& text, juce::ZipFile* archive = nullptr)
    {
        auto document = juce::parseXML (text);
        EXPECT_NE (document, nullptr) << text;
        auto song = factory.createSong();

        if (document != nullptr)
            song->readXml (factory, archive, *document);

        return song;
    }

    /** Puts a song built in memory into the form a song file gives: measures one after the
        other from tick 960, beats one after the other in their measures, velocities on the
        dynamics that the file stores. */
    void makeCanonical (Song& song)
    {
        juce::int64 start = 960;

        for (auto& header : song.getMeasureHeaders())
        {
            header->setStart (start);
            start += header->getLength();
        }

        for (auto& track : song.getScoreTracks())
        {
            for (auto& measure : dynamic_cast<ScoreTrack&> (*track).getMeasures())
            {
                auto position = measure->getHeader()->getStart();

                for (auto& beat : measure->getBeats())
                {
                    beat->setStart (position);
                    position += beat->getDuration().getTicks();
                    beat->getVoice()->setVelocity (Velocities::snapToDynamic (beat->getVoice()->getVelocity()));
                }
            }
        }
    }

    std::shared_ptr<AudioTrackData> makeAudio (SongFactory& factory, const char* bytes, const juce::String& name)
    {
        auto audio = factory.createAudioTrackData();
        audio->setFileData (juce::MemoryBlock (bytes, strlen (bytes)), name);
        return audio;
    }
}

TEST (SongXml, RoundTripGivesAnEqualSong)
{
    test::ScopedTrackServices services;
    services.getProcessor().openDevice();
    SongFactory factory;

    test::RichSongBuilder builder (factory);
    auto song = builder.build();
    song->setName ("<Song> & \"Title\"");
    song->setArtist (juce::CharPointer_UTF8 ("K\xc3\xa5re \xe2\x99\xab"));
    song->setRemarks ("two\nlines");
    song->setShowRemarks (true);
    song->setDate ("2024");

    // A second score track: a drum kit with a bar for every header.
    auto drums = factory.createScoreTrack();
    drums->setNumber (2);
    drums->setName ("Drums");
    drums->setInstrument (0);
    drums->setMuted (true);
    drums->setOption (0);
    song->insertTrack (drums, -1);

    for (int i = 0; i < song->countMeasureHeaders(); ++i)
    {
        auto measure = builder.addMeasure (*drums, song->getMeasureHeader (i));
        builder.addNote (builder.addBeat (*measure, Duration (4)), 1, 36);
    }

    auto backing = song->getAudioTracks().front();
    auto audio = makeAudio (factory, "RIFF....WAVEfmt ", "Backing take 1.wav");
    audio->setTimeOffset (1.25);
    audio->setBarPositions ("0.5 2.5 4.5");
    backing->setAudioData (audio);
    backing->setOption (1);
    backing->setVolumeDb (-3.0f, juce::sendNotificationAsync);
    backing->setBalance (0.5f, juce::sendNotificationAsync);
    backing->setLocked (true);
    backing->setMuted (true);

    auto second = factory.createAudioTrack();
    song->appendAudioTrack (second);
    second->setAudioData (makeAudio (factory, "OggS....", "Click.ogg"));
    second->setOption (2);

    auto preset = factory.createFxSet (0);
    preset->setName ("Crunch");
    preset->setColour (0xff3050a0);
    song->getMeasureHeader (1)->setAttachment (preset);
    song->getVornTrack()->setGain (4.5f, juce::sendNotificationAsync);
    song->getVornTrack()->setVisible (false);
    song->getPluginHostTrack()->setVisible (true);
    song->getPluginHostTrack()->setVolumeDb (-7.0f, juce::sendNotificationAsync);

    auto pluginSet = factory.createPluginSet();
    auto state = juce::parseXML ("<plg_set version=\"2\"><node uid=\"7\" name=\"EQ &amp; Delay\"/></plg_set>");
    pluginSet->loadFromXml (*state);
    song->addPluginSet (pluginSet);

    makeCanonical (*song);
    const WrittenSong written (*song);
    auto copy = written.read (factory);

    EXPECT_TRUE (test::songsEqual (*song, *copy));

    expectWellFormed (written.documentText, "the_song.xml");
    expectWellFormed (written.readEntry ("plg_set_list.dat"), "plg_set_list.xml");

    // The special tracks that live in the settings never reach the document.
    for (auto* tag : { "Metronome", "Countdown", "Master_track" })
        EXPECT_EQ (written.root.getChildByName (tag), nullptr) << tag;

    for (auto* tag : { "info", "BarIndex", "Tracks", "Play_along", "Plugin_Host", "Movies", "Backing_track1", "Backing_track2" })
        EXPECT_NE (written.root.getChildByName (tag), nullptr) << tag;

    // The played map of the copy is the original's.
    song->rebuildPlaybackMap();
    copy->rebuildPlaybackMap();
    ASSERT_EQ (copy->getPlayedMeasureCount (true), song->getPlayedMeasureCount (true));

    for (int i = 0; i < song->getPlayedMeasureCount (true); ++i)
        EXPECT_EQ (*copy->getPlayedMeasure (i, true), *song->getPlayedMeasure (i, true));

    // A second trip changes nothing either.
    EXPECT_TRUE (test::songsEqual (*copy, *WrittenSong (*copy).read (factory)));
}

TEST (SongXml, EmptySongAndPluginSetList)
{
    SongFactory factory;
    auto song = factory.createSong();
    const WrittenSong written (*song);

    EXPECT_EQ (written.root.getChildByName ("BarIndex")->getNumChildElements(), 0);
    EXPECT_EQ (written.root.getChildByName ("Tracks")->getNumChildElements(), 0);
    EXPECT_EQ (written.root.getChildByName ("info")->getChildElementAllSubText ("show_remarks", {}), "no");

    juce::String text;
    song->pluginSetListToXml (text);
    const auto bytes = written.readRawEntry ("plg_set_list.dat");

    ASSERT_EQ (bytes.getSize(), text.getNumBytesAsUTF8() + 1);
    EXPECT_EQ (bytes[bytes.getSize() - 1], 0);
    EXPECT_EQ (std::memcmp (bytes.getData(), text.toRawUTF8(), text.getNumBytesAsUTF8()), 0);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("<plg_set_list/>"));
}

TEST (SongXml, InfoTextsAndFlags)
{
    SongFactory factory;
    const std::pair<const char*, bool> flags[] =
    {
        { "<show_remarks>TRUE</show_remarks>", true }, { "<show_remarks>yes</show_remarks>", true },
        { "<show_remarks>1</show_remarks>", true }, { "<show_remarks>no</show_remarks>", false },
        { "<show_remarks>0</show_remarks>", false }, { "<show_remarks></show_remarks>", false }, { "", false }
    };

    for (auto [flag, expected] : flags)
    {
        auto song = readDocument (factory, juce::String ("<Score><info><name>   Title  </name><writer>W</writer>") + flag + "</info></Score>");
        EXPECT_EQ (song->isShowRemarks(), expected) << flag;
        EXPECT_EQ (song->getName(), "Title");
        EXPECT_EQ (song->getWriter(), "W");
        EXPECT_TRUE (song->getAlbum().isEmpty());
    }

    // The measure starts come from the time signatures, not from the file.
    auto song = readDocument (factory, "<Score><BarIndex><Bar tempo=\"90\"><time_sign numerator=\"3\" duration=\"4\"/></Bar>"
                                       "<Bar/><Bar><time_sign numerator=\"7\" duration=\"8\"/></Bar><Bar/></BarIndex></Score>");
    ASSERT_EQ (song->countMeasureHeaders(), 4);
    EXPECT_EQ (song->getMeasureHeader (0)->getStart(), 960);
    EXPECT_EQ (song->getMeasureHeader (1)->getStart(), 960 + 2880);
    EXPECT_EQ (song->getMeasureHeader (2)->getStart(), 960 + 2 * 2880);
    EXPECT_EQ (song->getMeasureHeader (3)->getStart(), 960 + 2 * 2880 + 3360);
    EXPECT_EQ (song->getMeasureHeader (3)->getTempoValue(), 90);
    EXPECT_EQ (song->getMeasureHeader (3)->getSong(), song.get());
}

TEST (SongXml, BackingTracksPluginSetsAndOlderForms)
{
    test::ScopedTrackServices services;
    SongFactory factory;
    juce::ZipFile::Builder builder;

    for (auto* name : { "a.snd", "b.snd", "c.snd" })
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (name, 5), true), 0, juce::String ("audio/") + name, {});

    const juce::String newList = "<plg_set_list><plg_set name=\"new\"/><plg_set name=\"second\"/></plg_set_list>";
    builder.addEntry (new juce::MemoryInputStream (newList.toRawUTF8(), newList.getNumBytesAsUTF8(), false), 1, "plg_set_list.dat", {});
    const juce::String oldList = "<sarnset_list><sarnset name=\"old\"/></sarnset_list>";
    builder.addEntry (new juce::MemoryInputStream (oldList.toRawUTF8(), oldList.getNumBytesAsUTF8(), false), 1, "sarnset_list.xml", {});

    juce::MemoryBlock zipData;
    auto zip = test::openZip (builder, zipData);

    auto song = readDocument (factory,
        "<Score><Tracks><Track><audio data_file=\"c.snd\"/></Track></Tracks>"
        "<play_along gain=\"3\" opt=\"0\"/>"
        "<Backing_track1 vol_db=\"-6\"><audio data_file=\"a.snd\" data_len=\"5\" name=\"A\"/></Backing_track1>"
        "<Backing_track2 opt=\"2\"><audio data_file=\"b.snd\"/></Backing_track2>"
        "<Backing_track4 opt=\"1\"/></Score>", zip.get());

    ASSERT_EQ (song->getAudioTracks().size(), 2u);
    auto& first = song->getAudioTracks()[0];
    auto& second = song->getAudioTracks()[1];
    EXPECT_EQ (first->getVolumeDb(), -6.0f);
    ASSERT_NE (first->getAudioData(), nullptr);
    EXPECT_EQ (first->getAudioData()->getName(), "A");
    EXPECT_EQ (first->getAudioData()->getDataFileName(), "a.snd");
    EXPECT_EQ (second->getOption(), 2);
    ASSERT_NE (second->getAudioData(), nullptr);
    EXPECT_EQ (second->getSong(), song.get());
    EXPECT_EQ (song->getControlTracks().back(), second);
    EXPECT_EQ (song->getVornTrack()->getGain(), 3.0f);
    EXPECT_EQ (song->getVornTrack()->getOption(), 0);

    ASSERT_EQ (song->getPluginSets().size(), 2u);
    juce::XmlElement state ("plg_set");
    song->getPluginSets()[0]->saveToXml (state);
    EXPECT_EQ (state.getStringAttribute ("name"), "new");
    EXPECT_EQ (song->getPluginSets()[0]->getName(), "Sarnset");

    // The audio of an older file, kept inside a score track, goes to the first backing track
    // when that has none of its own.
    auto older = readDocument (factory, "<Score><Tracks><Track><audio data_file=\"missing.snd\"/></Track>"
                                        "<Track><audio data_file=\"c.snd\" name=\"C\"/></Track></Tracks></Score>", zip.get());
    ASSERT_NE (older->getAudioTracks().front()->getAudioData(), nullptr);
    EXPECT_EQ (older->getAudioTracks().front()->getAudioData()->getName(), "C");

    // Only the older list: its "sarnset" children are read.
    juce::ZipFile::Builder oldBuilder;
    oldBuilder.addEntry (new juce::MemoryInputStream (oldList.toRawUTF8(), oldList.getNumBytesAsUTF8(), false), 1, "sarnset_list.xml", {});
    juce::MemoryBlock oldZipData;
    auto oldZip = test::openZip (oldBuilder, oldZipData);
    EXPECT_EQ (readDocument (factory, "<Score/>", oldZip.get())->getPluginSets().size(), 1u);

    // A list that does not parse, or has another root, leaves the sets alone.
    song->readPluginSetLists (factory, "<plg_set_list><unclosed>");
    EXPECT_EQ (song->getPluginSets().size(), 2u);
    song->readPluginSetLists (factory, "<other><plg_set/></other>");
    EXPECT_EQ (song->getPluginSets().size(), 2u);
    song->readPluginSetLists (factory, "<plg_set_list/>");
    EXPECT_TRUE (song->getPluginSets().empty());

    // An entry that is no UTF-8 (here cut inside a two-byte character) or nests too deep is
    // ignored without being parsed: the song keeps the sets it was made with.
    const auto setsOfNewSong = readDocument (factory, "<Score/>")->getPluginSets().size();
    const std::string cutCharacter = "<sarnset_list><sarnset name=\"x\"/><sarnset name=\"\xc3";
    std::string tooDeep = "<sarnset_list><sarnset name=\"x\">";

    for (int i = 0; i < 300; ++i)
        tooDeep += "<sarnset>";

    for (const auto& bytes : { cutCharacter, tooDeep })
    {
        juce::ZipFile::Builder badBuilder;
        badBuilder.addEntry (new juce::MemoryInputStream (bytes.data(), bytes.size(), false), 1, "sarnset_list.xml", {});
        juce::MemoryBlock badZipData;
        auto badZip = test::openZip (badBuilder, badZipData);
        EXPECT_EQ (readDocument (factory, "<Score/>", badZip.get())->getPluginSets().size(), setsOfNewSong);
    }

    // Audio entries are looked up inside "audio/" only.
    auto escaping = factory.createAudioTrackData();
    auto element = juce::parseXML ("<audio data_file=\"../plg_set_list.dat\"/>");
    EXPECT_FALSE (escaping->readXml (factory, zip.get(), *element));
    auto wrongLength = juce::parseXML ("<audio data_file=\"a.snd\" data_len=\"6\"/>");
    EXPECT_FALSE (escaping->readXml (factory, zip.get(), *wrongLength));
}

TEST (SongXml, HostileDocumentsLoadQuickly)
{
    SongFactory factory;
    juce::StringArray documents;

    {
        juce::String bars;

        for (int i = 0; i < 2000; ++i)
            bars << "<Bar open_repeat=\"yes\" close_repeat=\"2147483647\" alt_repeat=\"2147483647\"/>";

        documents.add ("<Score><BarIndex>" + bars + "</BarIndex><Tracks><Track><Bars>"
                       + juce::String::repeatedString ("<Bar><Beat><Note fret=\"3\"/></Beat></Bar>", 2000)
                       + "</Bars></Track></Tracks></Score>");
    }

    {
        juce::String bars;

        for (int i = 0; i < 300; ++i)
            bars << "<Bar open_repeat=\"yes\"/><Bar close_repeat=\"99\" alt_repeat=\"1073741823\"/><Bar alt_repeat=\"-1\"/>";

        documents.add ("<Score><BarIndex>" + bars + "</BarIndex></Score>");
    }

    documents.add ("<Score><BarIndex><Bar tempo=\"0\"><time_sign numerator=\"0\" duration=\"0\"/></Bar>"
                   "<Bar tempo=\"-5\"><time_sign numerator=\"99999999999\" duration=\"3\" t=\"0\" n=\"0\"/></Bar>"
                   "<Bar tempo=\"abc\"><label/></Bar></BarIndex>"
                   "<Tracks><Track><Bars><Bar><Beat duration=\"0\"><Note/><Note string=\"-4\" fret=\"99999\" tied=\"yes\"/></Beat>"
                   "<Beat/></Bar><Bar/><Bar><Beat><Note string=\"999\" fret=\"-7\"/></Beat></Bar><Bar/><Bar/></Bars>"
                   "<Strings><String/><String tuning=\"-900\"/></Strings></Track><Track/></Tracks></Score>");

    documents.add ("<Score><info/><Tracks/><Play_along><Bar num=\"99999999999\" uid=\"zz\"/><Bar num=\"-3\"/><Bar/></Play_along>"
                   "<Backing_track1><audio/></Backing_track1><Backing_track3 opt=\"9\"/><Movies visible=\"maybe\"/>"
                   "<Plugin_Host gain=\"nan\" vol_db=\"inf\" pan=\"-inf\"/></Score>");

    // Bounded work takes well under a second of processor time even with sanitizers; work that
    // followed the hostile counts would take hours. Processor time, so a loaded machine does not
    // turn a quick load into a failure.
    constexpr double maxCpuMs = 1000.0;

    for (auto& text : documents)
    {
        const auto started = pvl::test::getThreadCpuMilliseconds();
        auto song = readDocument (factory, text);
        song->rebuildPlaybackMap();

        for (auto& track : song->getScoreTracks())
        {
            TrackTimeline timeline (song, std::dynamic_pointer_cast<ScoreTrack> (track));
            timeline.update (nullptr);
            timeline.getBarIdxAt (1.0e9);
        }

        const auto elapsed = pvl::test::getThreadCpuMilliseconds() - started;
        EXPECT_LT (elapsed, maxCpuMs) << text.substring (0, 80);

        EXPECT_LE (song->getPlayedMeasureCount (true), 100000);
        EXPECT_TRUE (std::isfinite (song->getPlayedLengthSeconds()));
        EXPECT_TRUE (std::isfinite (song->getPluginHostTrack()->getVolumeDb()));
        EXPECT_EQ (song->getAudioTracks().size(), 1u);
    }

    test::runMessageLoopFor (20);
}
