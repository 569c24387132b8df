#include <gtest/gtest.h>

#include "app/AppBase.h"
#include "app/Appearance.h"
#include "app/MasterMixer.h"
#include "app/shell/SarnGlobal.h"
#include "app/shell/SarnVornAppAdapter.h"
#include "app/SettingsKeys.h"
#include "app/shell/services/ImportEncodingQuality.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/FileFormatManager.h"
#include "score/doc/SongDoc.h"
#include "score/doc/SongDocFactory.h"
#include "score/model/NoteNames.h"
#include "score/model/ModelDspHook.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/TrackServices.h"
#include "score/model/PlgHostInstance.h"
#include "score/model/VornDeviceManager.h"
#include "score/model/VornPluginInstance.h"
#include "../AppLogEvents.h"
#include "support/TestHelpers.h"

#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
    using pvl::SarnGlobal;
    using pvl::SongDocFactory;
    namespace Keys = pvl::SettingsKeys;

    juce::File settingsFolder()
    {
        return pvl::test::getTestHome().getChildFile (".config").getChildFile ("Pelmor").getChildFile ("Quendra Sarn");
    }

    juce::File logFile()            { return settingsFolder().getChildFile ("_app.log"); }
    juce::File mainSettingsFile()   { return settingsFolder().getChildFile ("_app.settings"); }

    // The value of a key in a settings file as written on disk; the default when it is missing.
    juce::String storedValue (const juce::String& key, const juce::String& fallback = {})
    {
        if (auto xml = juce::parseXML (mainSettingsFile()))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                if (value->getStringAttribute ("name") == key)
                    return value->getStringAttribute ("val");

        return fallback;
    }

    void writeMainSettings (const juce::String& values)
    {
        ASSERT_TRUE (settingsFolder().createDirectory());
        ASSERT_TRUE (mainSettingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                                         + values + "</PROPERTIES>\n"));
    }

    /** Runs the app-global object in this process, as the application object does: start-up and
        the main window, then the main window closed, shut-down and deletion. */
    class AppGlobalRun : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            settingsFolder().getParentDirectory().deleteRecursively();
            setAudio ("fake");
        }

        void TearDown() override
        {
            SarnGlobal::deleteInstance();
            unsetenv (cmn::AppBase::audioDeviceTypesVariable);
        }

        static void setAudio (const char* choice)
        {
            setenv (cmn::AppBase::audioDeviceTypesVariable, choice, 1);
        }

        static SarnGlobal& start()
        {
            auto* app = SarnGlobal::getInstance();
            app->startUp();
            app->initialiseWithCommandLine ({});
            return *app;
        }

        static void stop()
        {
            auto* app = SarnGlobal::getInstanceWithoutCreating();
            app->closeMainWindow();
            app->shutDown();
            SarnGlobal::deleteInstance();
        }
    };

    //==============================================================================
    TEST (StoredDeviceRequest, EachLineFollowsItsOwnAttribute)
    {
        struct Case
        {
            const char* xml;
            const char* expected;
        };

        const Case cases[] = {
            { nullptr, "no saved, use defaults" },
            { "<AUDIOSETUP deviceType=\"ALSA\"/>", "no saved, use defaults" },
            { "<DEVICESETUP deviceType=\"ALSA\" audioDeviceName=\"Both\" audioInputDeviceName=\"In\" audioOutputDeviceName=\"Out\""
              " audioDeviceBufferSize=\"256\" audioDeviceRate=\"44099.6\" audioDeviceInChans=\"101\"/>",
              "request state:\r\ntype=ALSA\r\ninput device=Both\r\noutput device=Both\r\nbuff size=256\r\n"
              "smpl rate=44100\r\nin chans=101\r\nout chans=default\r\n" },
            { "<DEVICESETUP audioInputDeviceName=\"In\" audioOutputDeviceName=\"Out\" audioDeviceOutChans=\"11\"/>",
              "request state:\r\ntype=\r\ninput device=In\r\noutput device=Out\r\nbuff size=0\r\n"
              "smpl rate=0\r\nin chans=default\r\nout chans=11\r\n" },
        };

        for (const auto& c : cases)
        {
            auto xml = c.xml != nullptr ? juce::parseXML (c.xml) : nullptr;
            EXPECT_EQ (pvl::SarnGlobal::createRequestStateReport (xml.get()), c.expected) << (c.xml != nullptr ? c.xml : "none");
        }
    }

    TEST (MasterGain, TheMasterLevelInDecibelsGivesTheGain)
    {
        struct Case
        {
            double decibels;
            float gain;
        };

        const Case cases[] = {
            { 0.0, 1.0f }, { -6.0, 0.501187f }, { 6.0, 1.995262f }, { -99.0, 1.122018e-5f },
            { -100.0, 0.0f }, { -120.0, 0.0f }, { -1.0e9, 0.0f }
        };

        for (const auto& c : cases)
            EXPECT_NEAR (pvl::SarnGlobal::getMasterGainForLevel (c.decibels), c.gain, c.gain * 1.0e-5f + 1.0e-9f) << c.decibels;
    }

    //==============================================================================
    TEST_F (AppGlobalRun, LogsEveryStepInOrderFromStartToShutDownAndKeepsTheShutDownTime)
    {
        const auto before = juce::Time::currentTimeMillis();

        {
            auto& app = start();

            EXPECT_TRUE (app.isRunning());
            ASSERT_NE (app.getMainWindow(), nullptr);
            EXPECT_TRUE (app.getMainWindow()->isVisible());
            EXPECT_NE (app.getMainClientWindow(), nullptr);

            // The services exist, each as its step left it.
            EXPECT_NE (SarnGlobal::getAppearance(), nullptr);
            EXPECT_NE (SarnGlobal::getDocumentFactory(), nullptr);
            EXPECT_NE (app.getLanguageManager(), nullptr);
            EXPECT_NE (app.getPlgHost(), nullptr);
            ASSERT_NE (app.getVornHost(), nullptr);
            EXPECT_EQ (app.getVornHost()->getDeviceManager().getCurrentDeviceName(), "Ridu Zuder");
            ASSERT_NE (app.getApplicationActionManager(), nullptr);
            EXPECT_EQ (app.getApplicationActionManager()->getMask(), 4096);
            EXPECT_EQ (app.getApplicationActionManager()->getDocument(), nullptr);

            auto& formats = app.getRegisteredAudioFormats();
            ASSERT_EQ (formats.getNumKnownFormats(), 4);
            EXPECT_EQ (formats.getDefaultFormat()->getFormatName(), formats.getKnownFormat (0)->getFormatName());
            EXPECT_NE (formats.findFormatForFileExtension ("flac"), nullptr);
            EXPECT_NE (formats.findFormatForFileExtension ("ogg"), nullptr);
            EXPECT_EQ (formats.findFormatForFileExtension ("wma"), nullptr);

            // The device runs the program's one mixing callback.
            auto* device = app.getAudioDeviceManager().getCurrentAudioDevice();
            ASSERT_NE (device, nullptr);
            EXPECT_EQ (device->getName(), "Fake Audio Device");
            EXPECT_EQ (app.getNumActiveOutputChannels(), 2);
            EXPECT_EQ (app.getNumActiveInputChannels(), 2);
            EXPECT_EQ (app.getMasterMixer().getOutputMeter().getGainTarget(), 1.0f);

            // The modelling side's recent lists are registered.
            for (auto* name : { "vorn.backup", "vorn.preset", "vorn.impulse" })
                EXPECT_EQ (app.getRecentFiles (name).getMaxNumberOfItems(), 10) << name;

            stop();
        }

        const auto after = juce::Time::currentTimeMillis();
        EXPECT_EQ (SarnGlobal::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (cmn::AppBase::getAudioDeviceManagerWithoutCreating(), nullptr);

        const juce::StringArray expected {
            "app_start", "init started", "load settings", "set theme 2 font *", "register file assoc",
            "init language manager", "init audio manager", "no saved, use defaults",
            "Current audio device type: Fake\r\nCurrent audio device: \"Fake Audio Device\"\r\n*",
            "init plug-in manager", "init audio formats", "init plug-in host", "init vorn host", "init instr manaher",
            "init complete", "set render: d3d", "desktop * frame *", "app_new_song", "shutdown started", "shutdown complete", "app_shutdown"
        };

        const auto names = pvl::test::readLoggedEventNames (logFile());
        ASSERT_EQ (names.size(), expected.size()) << names.joinIntoString ("|");

        for (int i = 0; i < expected.size(); ++i)
            EXPECT_TRUE (names[i].matchesWildcard (expected[i], false)) << i << ": " << names[i];

        // "recent.etc": milliseconds since 1970 in lower-case hexadecimal without leading zeros.
        const auto shutDownTime = storedValue (Keys::recentEtc);
        ASSERT_TRUE (shutDownTime.isNotEmpty());
        EXPECT_TRUE (shutDownTime.containsOnly ("0123456789abcdef")) << shutDownTime;
        EXPECT_FALSE (shutDownTime.startsWithChar ('0'));

        const auto value = shutDownTime.getHexValue64();
        EXPECT_GE (value, before);
        EXPECT_LE (value, after);
    }

    TEST_F (AppGlobalRun, AppliesTheStoredSettingsAtStart)
    {
        writeMainSettings ("  <VALUE name=\"app.colour.theme\" val=\"0\"/>\n"
                           "  <VALUE name=\"master.track.level\" val=\"-6\"/>\n"
                           "  <VALUE name=\"middle.c.octave\" val=\"2\"/>\n"
                           "  <VALUE name=\"audio.import.encoding.quality\" val=\"11\"/>\n"
                           "  <VALUE name=\"fretboard.right.handed\" val=\"0\"/>\n"
                           "  <VALUE name=\"audio.plugins.sort.order\" val=\"1\"/>\n"
                           "  <VALUE name=\"recent_vorn.preset_files\" val=\"/presets/a.qnprs\"/>\n");

        auto& app = start();

        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), app.getStandardLookAndFeel());
        EXPECT_NEAR (app.getMasterMixer().getOutputMeter().getGainTarget(), 0.501187f, 1.0e-5f);
        EXPECT_EQ (pvl::getMiddleCOctave(), 3);
        EXPECT_EQ (pvl::importEncodingQuality.load(), 10);
        EXPECT_FALSE (app.isRightHandedFretboard());
        EXPECT_EQ (app.getPluginSortOrder(), 1);

        // The modelling side's defaults went in under the stored values.
        EXPECT_EQ (app.getSettings()->getValue ("vorn.backup.name.template"), "Presets %d-%b-%Y %I-%M %p");

        // Its recent lists come back from the main file.
        ASSERT_EQ (app.getRecentFiles ("vorn.preset").getNumFiles(), 1);
        EXPECT_EQ (app.getRecentFiles ("vorn.preset").getFile (0).getLocalFile(), juce::File ("/presets/a.qnprs"));

        stop();

        pvl::setMiddleCOctave (4);
        pvl::importEncodingQuality = 4;
    }

    TEST_F (AppGlobalRun, TheThemeInForceSurvivesARestart)
    {
        {
            auto& app = start();
            EXPECT_TRUE (app.isFirstRun());
            EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), app.getDarkLookAndFeel());

            EXPECT_EQ (app.setColourTheme (0, true), 0);
            EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), app.getStandardLookAndFeel());

            // Saved at once when asked to.
            EXPECT_EQ (storedValue (Keys::appColourTheme), "0");
            EXPECT_EQ (SarnGlobal::getDocumentFactory()->getTemplateCount(), 9);
            stop();
        }

        {
            auto& app = start();
            EXPECT_FALSE (app.isFirstRun());
            EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), app.getStandardLookAndFeel());

            EXPECT_EQ (app.setColourTheme (7, false), 2);
            EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), app.getDarkLookAndFeel());
            stop();
        }

        EXPECT_EQ (storedValue (Keys::appColourTheme), "2");

        // The log holds the second run: it started light and was switched to dark.
        const auto names = pvl::test::readLoggedEventNames (logFile());
        EXPECT_TRUE (names[3].startsWith ("set theme 0 font ")) << names[3];
        juce::String switchedTo;

        for (int i = names.indexOf ("init complete"); i < names.size() && switchedTo.isEmpty(); ++i)
            if (names[i].startsWith ("set theme "))
                switchedTo = names[i];

        EXPECT_TRUE (switchedTo.startsWith ("set theme 2 font ")) << switchedTo;
    }

    TEST_F (AppGlobalRun, TheThemeCommandsRunThroughTheCurrentCommandManager)
    {
        auto& app = start();

        app.invokeThemeCommand (0x32006);
        EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return &juce::LookAndFeel::getDefaultLookAndFeel() == app.getStandardLookAndFeel(); }));
        EXPECT_EQ (storedValue (Keys::appColourTheme), "0");

        app.invokeThemeCommand (0x32007);
        pvl::test::runMessageLoopFor (50);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), app.getStandardLookAndFeel());

        app.invokeThemeCommand (0x32008);
        EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return &juce::LookAndFeel::getDefaultLookAndFeel() == app.getDarkLookAndFeel(); }));

        stop();
    }

    TEST_F (AppGlobalRun, TheSongSideReachesTheApplicationsServicesOnlyWhileItRuns)
    {
        {
            auto& app = start();

            // The real document factory, with its templates built for the theme in force.
            auto factory = SarnGlobal::getDocumentFactory();
            ASSERT_NE (factory, nullptr);
            ASSERT_EQ (factory->getTemplateCount(), 9);
            EXPECT_EQ (factory->getTemplate (0)->name, "Blank Steel-String Guitar Song");
            EXPECT_EQ (factory->getTemplate (8)->name, "Blank Drum Kit Song");
            EXPECT_EQ (factory->getTemplateInstrument (2), 34);

            // Every built reader and writer is registered, in the order the choosers show them.
            const auto& registry = *factory->getFormatRegistry();
            EXPECT_EQ (registry.getLoadWildcard(), "*.song;*.gpx;*.gp5;*.gp4;*.gp3;*.mid");
            EXPECT_EQ (registry.getExportWildcard(), "*.gp5;*.gp4;*.gp3;*.mid");

            // Start-up without a file on the command line shows a new song from the first template,
            // and commands go to that document's manager.
            auto& document = app.getCurrentDocument();
            ASSERT_NE (document, nullptr);
            EXPECT_EQ (document->getSong()->countScoreTracks(), 1);
            EXPECT_EQ (document->getSong()->countMeasureHeaders(), 8);
            EXPECT_EQ (app.getActionManager(), &document->getActionManager());
            EXPECT_NE (app.getActionManager(), app.getApplicationActionManager().get());
            EXPECT_EQ (SongDocFactory::getAudioHoldCounter().load(), 0);

            // The documents' host answers with the application's own services.
            auto& host = pvl::DocumentHost::getInstance();
            EXPECT_EQ (host.getSettings(), app.getAppSettings());
            EXPECT_EQ (&host.getAudioFormatManager(), &app.getRegisteredAudioFormats());

            // The song model's services are the application's.
            EXPECT_EQ (pvl::TrackServices::getSettings(), app.getSettings());
            EXPECT_EQ (pvl::TrackServices::getPluginHostInstance(), app.getPlgHost().get());
            EXPECT_EQ (pvl::TrackServices::getVornPluginInstance(), app.getVornHost().get());
            ASSERT_NE (pvl::TrackServices::getMasterOutput(), nullptr);

            app.getSettings()->setValue (Keys::masterTrackLevel, -6.0);
            EXPECT_NEAR (pvl::TrackServices::getDouble (Keys::masterTrackLevel, 0.0), -6.0, 1.0e-9);
            pvl::TrackServices::getMasterOutput()->setMasterGainTarget (0.25f);
            EXPECT_EQ (app.getMasterMixer().getOutputMeter().getGainTarget(), 0.25f);

            // The master track's level watcher is the application's master output watcher.
            const auto masterWatcher = pvl::TrackServices::getMasterOutput()->getMasterLevelWatcher();
            ASSERT_NE (masterWatcher, nullptr);
            EXPECT_EQ (masterWatcher.get(), app.getMasterLevelWatcher().get());
            EXPECT_EQ (masterWatcher->getName(), "Master output level");

            // The song factory makes the application's equalisers.
            EXPECT_NE (pvl::ModelDspHook::get(), nullptr);
            EXPECT_NE (pvl::SongFactory().createEqualizer(), nullptr);
            EXPECT_NE (app.getPlgHost()->getOutputLevelWatcher(), nullptr);
            EXPECT_NE (app.getPlgHost()->getInputLevelWatcher(), nullptr);

            stop();
        }

        EXPECT_EQ (pvl::DocumentHost::getInstance().getSettings(), nullptr);
        EXPECT_EQ (pvl::TrackServices::getSettings(), nullptr);
        EXPECT_EQ (pvl::TrackServices::getPluginHostInstance(), nullptr);
        EXPECT_EQ (pvl::TrackServices::getVornPluginInstance(), nullptr);
        EXPECT_EQ (pvl::TrackServices::getMasterOutput(), nullptr);
        EXPECT_EQ (pvl::TrackServices::getDouble (Keys::masterTrackLevel, 1.5), 1.5);
        EXPECT_EQ (pvl::ModelDspHook::get(), nullptr);
    }

    TEST_F (AppGlobalRun, ASavedDeviceSetupIsLoggedAndReopenedAtTheNextStart)
    {
        {
            auto& app = start();
            auto& manager = app.getAudioDeviceManager();

            auto setup = manager.getAudioDeviceSetup();
            setup.bufferSize = 256;
            setup.useDefaultInputChannels = false;
            setup.inputChannels = 3;
            ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());

            app.saveAudioDeviceState();
            EXPECT_TRUE (storedValue ("audio.device.state").isEmpty());   // an XML value lies in a child element
            stop();
        }

        {
            auto& app = start();
            EXPECT_EQ (app.getAudioDeviceManager().getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 256);
            stop();
        }

        const auto names = pvl::test::readLoggedEventNames (logFile());
        const auto request = names[names.indexOf ("init audio manager") + 1];
        EXPECT_EQ (request, "request state:\r\ntype=Fake\r\ninput device=Fake Audio Device\r\noutput device=Fake Audio Device\r\n"
                            "buff size=256\r\nsmpl rate=44100\r\nin chans=11\r\nout chans=default\r\n");
        EXPECT_TRUE (names[names.indexOf ("init audio manager") + 2].contains ("Block size: 256 samples\r\n"));
    }

    TEST_F (AppGlobalRun, WithoutAnAudioDeviceTheLogHoldsTheTwoLineReport)
    {
        setAudio ("none");

        auto& app = start();
        EXPECT_EQ (app.getAudioDeviceManager().getCurrentAudioDevice(), nullptr);
        EXPECT_EQ (app.getNumActiveOutputChannels(), 0);
        stop();

        const auto names = pvl::test::readLoggedEventNames (logFile());
        const auto reportIndex = names.indexOf ("init audio manager") + 2;
        EXPECT_EQ (names[reportIndex - 1], "no saved, use defaults");
        EXPECT_EQ (names[reportIndex], "Current audio device type: Fake\r\nNo audio device open\r\n");
        EXPECT_EQ (names[reportIndex + 1], "init plug-in manager");
    }

    TEST_F (AppGlobalRun, AProcessThatNeverStartedShutsDownWithoutTouchingAFile)
    {
        auto* app = SarnGlobal::getInstance();
        ASSERT_NE (app, nullptr);
        EXPECT_FALSE (app->isRunning());

        app->closeMainWindow();
        app->shutDown();
        app->shutDown();
        SarnGlobal::deleteInstance();

        EXPECT_FALSE (settingsFolder().exists());
        EXPECT_EQ (SarnGlobal::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (cmn::AppGlobalHook::getInstanceWithoutCreating(), nullptr);
    }

    TEST_F (AppGlobalRun, TheInstanceIsOneAndTheSameFromEveryThread)
    {
        auto* app = SarnGlobal::getInstance();
        ASSERT_NE (app, nullptr);
        EXPECT_EQ (cmn::AppGlobalHook::getInstanceWithoutCreating(), app);

        SarnGlobal* seenElsewhere[4] = {};
        std::vector<std::thread> threads;

        for (auto& seen : seenElsewhere)
            threads.emplace_back ([&seen] { seen = SarnGlobal::getInstance(); });

        for (auto& thread : threads)
            thread.join();

        for (auto* seen : seenElsewhere)
            EXPECT_EQ (seen, app);

        EXPECT_EQ (app->getVersionString(), "4.8.7 ");
        EXPECT_EQ (app->getApplicationName(), "Quendra Sarn");
        EXPECT_EQ (app->getResourceCount(), 1711);
    }

    //==============================================================================
    TEST_F (AppGlobalRun, DisplayPreferencesAreStoredOnlyWhenTheyChange)
    {
        auto& app = start();

        app.setRightHandedFretboard (true);
        EXPECT_EQ (storedValue (Keys::fretboardRightHanded, "missing"), "missing");

        app.setColourCodedTabs (true);
        EXPECT_EQ (storedValue (Keys::colorCodedTabs), "1");
        app.set3dStringsReversed (true);
        EXPECT_EQ (storedValue (Keys::threeDStringsReversed), "1");
        EXPECT_TRUE (app.isColourCodedTabs() && app.is3dStringsReversed());
        EXPECT_EQ (storedValue (Keys::fretboardRightHanded, "missing"), "missing");

        stop();
    }

    TEST_F (AppGlobalRun, ThePluginListIsStoredWhenItChanges)
    {
        auto& app = start();

        juce::PluginDescription plugin;
        plugin.name = "Spring Reverb";
        plugin.pluginFormatName = "VST3";
        plugin.fileOrIdentifier = "/plugins/spring.vst3";
        plugin.uniqueId = 42;
        plugin.manufacturerName = "Nobody";

        app.getPluginList().addType (plugin);
        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return storedValue (Keys::audioPluginsSortOrder).isNotEmpty(); }));
        EXPECT_EQ (storedValue (Keys::audioPluginsSortOrder), "3");
        // The program's own "Midi Synth Plugin" is offered; an effect offers no synth.
        const auto synthNames = [&app]
        {
            juce::StringArray names;
            for (const auto& s : app.getInstrumentManager().getPluginSynths())
                names.add (s->getName());
            return names;
        };
        EXPECT_EQ (synthNames(), juce::StringArray ("Midi Synth Plugin")) << "an effect offers no synth";

        // The first known plug-in answers the first known-plug-in menu id; the ids around it answer nothing.
        auto chosen = app.getPluginForMenuId (0x324503f4);
        ASSERT_TRUE (chosen.has_value());
        EXPECT_EQ (chosen->name, "Spring Reverb");
        EXPECT_FALSE (app.getPluginForMenuId (0x324503f4 + 1).has_value());
        EXPECT_FALSE (app.getPluginForMenuId (0).has_value());
        EXPECT_FALSE (app.getPluginForMenuId (-5).has_value());

        // An instrument plug-in becomes a synth the instrument maps offer.
        auto synth = plugin;
        synth.name = "Strings";
        synth.fileOrIdentifier = "/plugins/strings.vst3";
        synth.uniqueId = 43;
        synth.isInstrument = true;
        app.getPluginList().addType (synth);
        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&app] { return app.getInstrumentManager().getPluginSynths().size() == 2; }));
        EXPECT_EQ (synthNames(), juce::StringArray ("Midi Synth Plugin", "Strings"));
        app.getPluginList().removeType (synth);
        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&app] { return app.getInstrumentManager().getPluginSynths().size() == 1; }));

        stop();

        // The next start restores it.
        auto& again = start();
        EXPECT_EQ (again.getPluginList().getNumTypes(), 1);
        stop();
    }
}

namespace
{
    TEST_F (AppGlobalRun, TheAudioDeviceIsReleasedInTheBackgroundOnlyWhenTheUserAskedForIt)
    {
        auto& app = start();
        auto& manager = app.getAudioDeviceManager();
        ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);

        app.foregroundChanged (false);
        EXPECT_NE (manager.getCurrentAudioDevice(), nullptr);

        app.getSettings()->setValue ("release.audio.in.background", true);
        app.foregroundChanged (false);
        EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);

        app.foregroundChanged (true);
        ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
        EXPECT_EQ (manager.getCurrentAudioDevice()->getName(), "Fake Audio Device");

        stop();
    }

    TEST_F (AppGlobalRun, DeletingARunningObjectStillShutsItDownInOrder)
    {
        start();
        SarnGlobal::deleteInstance();

        const auto names = pvl::test::readLoggedEventNames (logFile());
        ASSERT_GE (names.size(), 3);
        EXPECT_EQ (names[names.size() - 3], "shutdown started");
        EXPECT_EQ (names[names.size() - 2], "shutdown complete");
        EXPECT_EQ (names[names.size() - 1], "app_shutdown");
        EXPECT_TRUE (storedValue (Keys::recentEtc).isNotEmpty());
        EXPECT_EQ (cmn::AppBase::getAudioDeviceManagerWithoutCreating(), nullptr);
    }
}
