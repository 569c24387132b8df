#include <gtest/gtest.h>

#include "app/AppSettings.h"
#include "app/SettingsKeys.h"
#include "platform/Clock.h"
#include "support/TestHelpers.h"

#include <cstring>
#include <sys/stat.h>

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace app_settings_test
{
    namespace Keys = pvl::SettingsKeys;

    struct TestHost : pvl::SettingsHost
    {
        void addDefaultSettings (juce::PropertySet& settings) override
        {
            settings.setValue ("vorn.check.updates.on.startup", false);
            settings.setValue ("vorn.backup.name.template", "Presets %d-%b-%Y %I-%M %p");
        }
    };

    juce::File configFolder()
    {
        return pvl::test::getTestHome().getChildFile (".config");
    }

    juce::File settingsFolder()
    {
        return configFolder().getChildFile ("Pelmor").getChildFile ("Quendra Sarn");
    }

    void writeSettingsFile (const juce::File& file, const juce::String& values)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n" + values + "</PROPERTIES>\n"));
    }

    // The values of a settings file as written on disk: null when the file is not well-formed.
    std::unique_ptr<juce::XmlElement> readBack (const juce::File& file)
    {
        auto xml = juce::parseXML (file);

        if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
            return {};

        return xml;
    }

    juce::XmlElement* findValue (juce::XmlElement& doc, const juce::String& key)
    {
        for (auto* e : doc.getChildWithTagNameIterator ("VALUE"))
            if (e->getStringAttribute ("name") == key)
                return e;

        return nullptr;
    }

    juce::String storedValue (const juce::File& file, const juce::String& key)
    {
        if (auto doc = readBack (file))
            if (auto* e = findValue (*doc, key))
                return e->getStringAttribute ("val", "<child>");

        return "<absent>";
    }

    juce::StringArray entries (const juce::RecentlyOpenedFilesList& list)
    {
        return juce::StringArray::fromLines (list.toString());
    }

    juce::File makeDocument (const juce::File& folder, const juce::String& name)
    {
        auto f = folder.getChildFile (name);
        f.replaceWithText ("song");
        return f;
    }

    struct AppSettingsTest : ::testing::Test
    {
        void SetUp() override
        {
            configFolder().getChildFile ("Pelmor").deleteRecursively();
        }

        juce::File mainFile() const { return settingsFolder().getChildFile ("_app.settings"); }

        plat::ManualClock clock;
        plat::ScopedClock scopedClock { clock };
        TestHost host;
    };
}
using namespace app_settings_test;

//==============================================================================
TEST_F (AppSettingsTest, StoredValuesWinAndAChangeReachesTheFileThreeSecondsLater)
{
    writeSettingsFile (mainFile(),
                       "  <VALUE name=\"app.colour.theme\" val=\"0\"/>\n"
                       "  <VALUE name=\"vorn.check.updates.on.startup\" val=\"1\"/>\n"
                       "  <VALUE name=\"master.track.level\" val=\"-6\"/>\n");

    pvl::AppSettings settings (host);
    settings.load();
    auto& props = settings.getMainFile()->getProperties();

    // stored values replace the defaults; keys the file lacks keep them
    EXPECT_EQ (props.getIntValue (Keys::appColourTheme, -1), 0);
    EXPECT_TRUE (props.getBoolValue ("vorn.check.updates.on.startup", false));
    EXPECT_EQ (props.getIntValue (Keys::editorViewType, -1), 2);
    EXPECT_TRUE (props.getBoolValue (Keys::colorCodedStrings, false));
    EXPECT_EQ (props.getValue ("vorn.backup.name.template"), "Presets %d-%b-%Y %I-%M %p");

    // the defaults reach the file 3 s after loading, with the stored values kept
    clock.advance (2999);
    settings.getMainFile()->checkTimedSave();
    EXPECT_EQ (storedValue (mainFile(), Keys::editorViewType), "<absent>");
    clock.advance (1);
    settings.getMainFile()->checkTimedSave();
    EXPECT_EQ (storedValue (mainFile(), Keys::editorViewType), "2");
    EXPECT_EQ (storedValue (mainFile(), Keys::appColourTheme), "0");

    // a change is written 3 s after the last change, not the first
    props.setValue (Keys::masterTrackLevel, -3.5);
    clock.advance (2000);
    settings.getMainFile()->setBool (Keys::transportLoop, true);
    clock.advance (2000);
    EXPECT_FALSE (settings.getMainFile()->isSaveDue());
    settings.getMainFile()->checkTimedSave();
    EXPECT_EQ (storedValue (mainFile(), Keys::masterTrackLevel), "-6");

    clock.advance (1000);
    EXPECT_TRUE (settings.getMainFile()->isSaveDue());
    settings.getMainFile()->checkTimedSave();
    EXPECT_FALSE (settings.getMainFile()->needsToBeSaved());
    ASSERT_NE (readBack (mainFile()), nullptr);
    EXPECT_EQ (storedValue (mainFile(), Keys::masterTrackLevel), "-3.5");
    EXPECT_EQ (storedValue (mainFile(), Keys::transportLoop), "1");
}

TEST_F (AppSettingsTest, TheMessageThreadTimerRunsTheTimedSave)
{
    pvl::AppSettings settings (host);
    settings.load();
    settings.getMainFile()->setInt (Keys::addBarValue, 7);

    pvl::test::runMessageLoopFor (3 * pvl::AppSettings::savePollIntervalMs);
    EXPECT_FALSE (mainFile().exists());

    clock.advance (pvl::SettingsHost::saveDelayMs);
    EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return mainFile().exists(); }, 5000));
    EXPECT_EQ (storedValue (mainFile(), Keys::addBarValue), "7");
}

TEST_F (AppSettingsTest, EverySettingsFileLiesInTheProductFolder)
{
    pvl::AppSettings settings (host);
    EXPECT_EQ (settings.getMainFile(), nullptr);
    settings.load();

    ASSERT_EQ (settings.getNumConfigFiles(), 3);
    EXPECT_EQ (settings.getMainFile()->getFile(), mainFile());
    EXPECT_EQ (settings.getInstrumentsFile()->getFile(), settingsFolder().getChildFile ("Instrumets.settings"));
    EXPECT_EQ (settings.getRecordingFile()->getFile(), settingsFolder().getChildFile ("Recording.settings"));
    EXPECT_EQ (&settings.getMainFile()->getPropertiesFile(), settings.getMainFile());

    EXPECT_EQ (settings.getConfigFile ("_app"), settings.getMainFile());
    EXPECT_EQ (settings.getConfigFile ("Recording"), settings.getRecordingFile());

    auto* song = settings.getConfigFile ("5f3a9c01.b2");
    ASSERT_NE (song, nullptr);
    EXPECT_EQ (song->getFile(), settingsFolder().getChildFile ("5f3a9c01.b2.settings"));
    EXPECT_EQ (settings.getConfigFile ("5f3a9c01.b2"), song);
    EXPECT_EQ (settings.getNumConfigFiles(), 4);

    // a name never leads out of the folder
    auto* odd = settings.getConfigFile ("../../escape");
    EXPECT_EQ (odd->getFile().getParentDirectory(), settingsFolder());
    EXPECT_EQ (settings.getConfigFile ("../../escape"), odd);

    // a per-song file is read from disk when it is made
    writeSettingsFile (settingsFolder().getChildFile ("other.settings"), "  <VALUE name=\"transport.loop.from\" val=\"12\"/>\n");
    EXPECT_EQ (settings.getConfigFile ("other")->getIntValue (Keys::transportLoopFrom), 12);
}

TEST_F (AppSettingsTest, SavingDropsTheOldKeyMappingsAndKeepsTheShortcutKeys)
{
    writeSettingsFile (mainFile(),
                       "  <VALUE name=\"key.mappings\"><KEYMAPPINGS basedOnDefaults=\"1\"/></VALUE>\n"
                       "  <VALUE name=\"sortcuts\"><KEYMAPPINGS basedOnDefaults=\"1\">"
                       "<MAPPING commandId=\"1001\" description=\"Play\" key=\"spacebar\"/></KEYMAPPINGS></VALUE>\n");

    {
        pvl::AppSettings settings (host);
        settings.load();

        auto shortcuts = settings.getMainFile()->getXmlValue ("sortcuts");
        ASSERT_NE (shortcuts, nullptr);
        EXPECT_TRUE (shortcuts->hasTagName ("KEYMAPPINGS"));
        EXPECT_EQ (settings.getMainFile()->getXmlValue (Keys::appColourTheme), nullptr);

        settings.saveAll();
        EXPECT_FALSE (settings.getMainFile()->needsToBeSaved());
    }

    auto doc = readBack (mainFile());
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (findValue (*doc, Keys::keyMappings), nullptr);
    auto* shortcuts = findValue (*doc, "sortcuts");
    ASSERT_NE (shortcuts, nullptr);
    ASSERT_NE (shortcuts->getChildByName ("KEYMAPPINGS"), nullptr);
    EXPECT_NE (shortcuts->getChildByName ("KEYMAPPINGS")->getChildByName ("MAPPING"), nullptr);
}

TEST_F (AppSettingsTest, FilesAreReplacedWholeAndUnwritableOnesStayInMemory)
{
    // a folder where the recording file should be: that file cannot be written
    ASSERT_TRUE (settingsFolder().getChildFile ("Recording.settings").createDirectory());

    pvl::AppSettings settings (host);
    settings.load();
    settings.saveAll();

    struct stat before {};
    ASSERT_EQ (::stat (mainFile().getFullPathName().toRawUTF8(), &before), 0);

    settings.getMainFile()->setValue (Keys::printPrinter, "Office");
    EXPECT_TRUE (settings.getMainFile()->saveIfNeeded());

    // written to a sibling and renamed over the file, leaving no temporary file behind
    struct stat after {};
    ASSERT_EQ (::stat (mainFile().getFullPathName().toRawUTF8(), &after), 0);
    EXPECT_NE (before.st_ino, after.st_ino);
    EXPECT_EQ (settingsFolder().getNumberOfChildFiles (juce::File::findFiles), 1);

    settings.getRecordingFile()->setValue ("history", "<history/>");
    EXPECT_FALSE (settings.getRecordingFile()->saveIfNeeded());
    EXPECT_TRUE (settings.getRecordingFile()->needsToBeSaved());
    EXPECT_EQ (settings.getRecordingFile()->getValue ("history"), "<history/>");
}

TEST_F (AppSettingsTest, DamagedFilesLeaveTheDefaults)
{
    const char* damaged[] = { "not xml at all \x01\x02", "<PROPERTIES><VALUE name=", "PROP\xff\xff\xff\x7f",
                              "<OTHER><VALUE name=\"app.colour.theme\" val=\"0\"/></OTHER>" };

    for (auto* text : damaged)
    {
        SCOPED_TRACE (text);
        ASSERT_TRUE (mainFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (mainFile().replaceWithData (text, strlen (text)));

        pvl::AppSettings settings (host);
        settings.load();
        EXPECT_EQ (settings.getMainFile()->getIntValue (Keys::appColourTheme, -1), 2);
        EXPECT_EQ (settings.getRecentDocuments().getNumFiles(), 0);
    }
}

//==============================================================================
TEST_F (AppSettingsTest, RecentListsKeepTheNewestExistingEntries)
{
    const auto docs = pvl::test::makeTempFolder ("docs");
    const auto exports = pvl::test::makeTempFolder ("exports");

    {
        pvl::AppSettings settings (host);
        settings.load();

        for (int i = 0; i < 26; ++i)
            settings.addRecentDocument (makeDocument (docs, "song" + juce::String (i) + ".gp5"), false);

        auto& recent = settings.getRecentDocuments();
        EXPECT_EQ (recent.getNumFiles(), pvl::AppSettings::maxRecentEntries);
        EXPECT_EQ (recent.getFile (0), docs.getChildFile ("song25.gp5"));
        EXPECT_FALSE (entries (recent).contains (docs.getChildFile ("song0.gp5").getFullPathName()));

        settings.addRecentDocument (docs.getChildFile ("song10.gp5"), false);
        EXPECT_EQ (recent.getFile (0), docs.getChildFile ("song10.gp5"));
        EXPECT_EQ (recent.getNumFiles(), pvl::AppSettings::maxRecentEntries);
        EXPECT_EQ (settings.getRecentFolders().getNumFiles(), 1);

        // a document in the temporary folder is not remembered, nor is its folder
        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("crash_restore.song");
        settings.addRecentDocument (temp, false);
        EXPECT_EQ (recent.getFile (0), docs.getChildFile ("song10.gp5"));
        EXPECT_EQ (settings.getRecentFolders().getNumFiles(), 1);

        settings.addRecentDocument (exports.getChildFile ("only-folder.gp5"), true);
        EXPECT_EQ (recent.getFile (0), docs.getChildFile ("song10.gp5"));
        EXPECT_EQ (settings.getRecentFolders().getFile (0), exports);

        settings.addRecentExportFolder (exports.getChildFile ("out.pdf"));
        settings.addRecentAudioFolder (docs.getChildFile ("take.wav"));

        juce::PopupMenu menu;
        EXPECT_EQ (settings.addRecentDocumentsToMenu (menu, 100, false), 25);
    }

    // entries that no longer exist, and lines that are no paths at all, are dropped on loading
    docs.getChildFile ("song25.gp5").deleteFile();
    {
        pvl::AppSettings settings (host);
        settings.load();
        const auto stored = settings.getMainFile()->getValue (Keys::recentDocsList);
        settings.getMainFile()->setValue (Keys::recentDocsList, "relative/song.gp5\n\n" + stored);
        settings.loadRecentLists();

        auto& recent = settings.getRecentDocuments();
        EXPECT_EQ (recent.getNumFiles(), 24);
        EXPECT_EQ (recent.getFile (0), docs.getChildFile ("song10.gp5"));
        EXPECT_FALSE (entries (recent).contains (docs.getChildFile ("song25.gp5").getFullPathName()));
        EXPECT_EQ (entries (settings.getRecentFolders()), juce::StringArray (exports.getFullPathName(), docs.getFullPathName()));
        EXPECT_EQ (entries (settings.getRecentExportFolders()), juce::StringArray (exports.getFullPathName()));
        EXPECT_EQ (entries (settings.getRecentAudioFolders()), juce::StringArray (docs.getFullPathName()));
    }
}

TEST_F (AppSettingsTest, TheOlderProductsRecentDocumentsAreTakenOverOnce)
{
    const auto docs = pvl::test::makeTempFolder ("older");
    const auto a = makeDocument (docs, "A.gp5"), b = makeDocument (docs, "B.gp5"), c = makeDocument (docs, "C.gp5");
    const auto current = makeDocument (docs, "current.gp5");

    writeSettingsFile (configFolder().getChildFile ("Pelmor").getChildFile ("Plovane").getChildFile ("Plovane.settings"),
                       "  <VALUE name=\"recent.docs.list\" val=\"" + a.getFullPathName() + "&#10;"
                           + docs.getChildFile ("gone.gp5").getFullPathName() + "&#10;"
                           + b.getFullPathName() + "&#10;" + c.getFullPathName() + "\"/>\n");
    writeSettingsFile (mainFile(), "  <VALUE name=\"recent.docs.list\" val=\"" + current.getFullPathName() + "\"/>\n");

    {
        pvl::AppSettings settings (host);
        settings.load();
        EXPECT_EQ (entries (settings.getRecentDocuments()),
                   juce::StringArray (c.getFullPathName(), b.getFullPathName(), a.getFullPathName(), current.getFullPathName()));

        // the user drops one of them; it must not come back at the next start
        settings.getRecentDocuments().removeFile (b);
        settings.saveAll();
    }

    pvl::AppSettings settings (host);
    settings.load();
    EXPECT_EQ (entries (settings.getRecentDocuments()),
               juce::StringArray (c.getFullPathName(), a.getFullPathName(), current.getFullPathName()));
}
