#include <gtest/gtest.h>

#include "app/AppBase.h"
#include "TestAppBase.h"
#include "XErrors.h"
#include "support/TestHelpers.h"

#include <csignal>
#include <sys/resource.h>

namespace
{
    using cmn::AppBase;
    using pvl::test::TestAppBase;

    juce::File userDataFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    }

    class AppBaseFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            pvl::test::ignoreXErrors();
            userDataFolder().getChildFile ("Test Maker").deleteRecursively();
        }
    };

    //==============================================================================
    TEST (AppBaseFolders, TheDataFolderIsTheMakersFolderThenSharedOrTheProduct)
    {
        TestAppBase app;
        app.company = "A";
        app.product = "B";
        EXPECT_EQ (app.getDataFolderName (true), "A/Shared");
        EXPECT_EQ (app.getDataFolderName (false), "A/B");

        app.company = {};
        EXPECT_EQ (app.getDataFolderName (true), "Shared");
        EXPECT_EQ (app.getDataFolderName (false), "B");
    }

    TEST (AppBaseFolders, AnExtensionWithADotReplacesTheNamesOwn)
    {
        TestAppBase app;
        const auto folder = userDataFolder().getChildFile ("Test Maker").getChildFile ("Test Product");

        struct Case
        {
            const char* name;
            const char* extension;
            const char* fileName;
        };

        for (const auto& c : { Case { "x", ".cfg", "x.cfg" }, Case { "x", "cfg", "x.cfg" },
                               Case { "x.old", ".cfg", "x.cfg" }, Case { "x.old", "cfg", "x.old.cfg" } })
            EXPECT_EQ (app.getAppDataFile (c.name, c.extension, false), folder.getChildFile (c.fileName)) << c.name << " " << c.extension;

        EXPECT_EQ (app.getAppDataFile ("x", "cfg", true), userDataFolder().getChildFile ("Test Maker/Shared/x.cfg"));
    }

    TEST (AppBaseFolders, TemporaryFilesLieInThePrivateFolder)
    {
        TestAppBase app;
        const auto file = app.getTempFile ("scratch", ".wav");
        ASSERT_NE (file, juce::File());
        EXPECT_EQ (file.getFileName(), "scratch.wav");
        EXPECT_EQ (file.getParentDirectory().getFileName(), "Test Product");
        EXPECT_TRUE (file.getParentDirectory().isDirectory());
        EXPECT_TRUE (file.isAChildOf (pvl::test::getTestHome().getChildFile (".cache")));
    }

    TEST (AppBaseWindow, TheDefaultWindowIsCentredAndAtMost1366By800)
    {
        EXPECT_EQ (AppBase::getDefaultWindowPosition ({ 0, 0, 1280, 720 }), "0 0 1280 720");
        EXPECT_EQ (AppBase::getDefaultWindowPosition ({ 0, 0, 1920, 1040 }), "277 120 1366 800");
        EXPECT_EQ (AppBase::getDefaultWindowPosition ({ 50, 30, 1920, 1040 }), "277 120 1366 800");
    }

    //==============================================================================
    TEST (AppBaseFiles, WriteFileDataReplacesTheContentAllAtOnce)
    {
        const auto folder = pvl::test::makeTempFolder ("write");
        const auto file = folder.getChildFile ("data.bin");
        ASSERT_TRUE (file.replaceWithText ("a much longer previous content"));

        const char bytes[] = { 'n', 'e', 'w' };
        EXPECT_TRUE (AppBase::writeFileData (file, bytes, sizeof (bytes)));
        EXPECT_EQ (file.loadFileAsString(), "new");

        EXPECT_TRUE (AppBase::writeFileData (file, nullptr, 10));
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_EQ (file.getSize(), 0);

        const auto created = folder.getChildFile ("new.bin");
        EXPECT_TRUE (AppBase::writeFileData (created, bytes, 0));
        EXPECT_TRUE (created.existsAsFile());
        EXPECT_EQ (created.getSize(), 0);
    }

    TEST (AppBaseFiles, AFailedWriteKeepsThePreviousFile)
    {
        const auto file = pvl::test::makeTempFolder ("keep").getChildFile ("settings.bin");
        ASSERT_TRUE (file.replaceWithText ("keep me"));

        // A file size limit makes the write fail part way, as a full disk would.
        struct rlimit previousLimit {};
        ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &previousLimit), 0);
        const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        struct rlimit smallLimit = previousLimit;
        smallLimit.rlim_cur = 16 * 1024;
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &smallLimit), 0);

        const juce::HeapBlock<char> bytes (64 * 1024, true);
        const auto written = AppBase::writeFileData (file, bytes.get(), 64 * 1024);

        ::setrlimit (RLIMIT_FSIZE, &previousLimit);
        std::signal (SIGXFSZ, previousHandler);

        EXPECT_FALSE (written);
        EXPECT_EQ (file.loadFileAsString(), "keep me");
        EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                                     | juce::File::ignoreHiddenFiles, "*"), 1);
        EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
    }

    //==============================================================================
    TEST_F (AppBaseFixture, RecentListsAreStoredUnderTheirKeysAndReadBack)
    {
        const auto folder = pvl::test::makeTempFolder ("recent");
        const auto song = folder.getChildFile ("song.song");
        ASSERT_TRUE (song.create());

        {
            TestAppBase app;
            app.registerRecentList ("my list");
            app.addRecentFile ("not registered", cmn::FileURL (song));
            app.addRecentFile ("my list", cmn::FileURL (song));
            app.addRecentFile ("my list", cmn::FileURL (juce::String ("https://example.org/a.song")));

            EXPECT_EQ (app.getRecentFiles ("not registered").getNumFiles(), 0);
            EXPECT_EQ (app.getRecentFiles ("my list").getNumFiles(), 2);
            EXPECT_EQ (AppBase::getRecentListKey ("my list", false), "recent_my_list_files");

            auto* settings = app.getSettings();
            ASSERT_NE (settings, nullptr);
            EXPECT_EQ (juce::StringArray::fromLines (settings->getValue ("recent_my_list_files")).size(), 2);
            EXPECT_EQ (settings->getValue ("recent_my_list_dirs"), folder.getFullPathName());
            EXPECT_EQ (app.getRecentFolder ("my list", {}), folder);
            settings->saveIfNeeded();
        }

        TestAppBase again;
        again.registerRecentList ("my list");
        again.loadRecentLists();
        ASSERT_EQ (again.getRecentFiles ("my list").getNumFiles(), 2);
        EXPECT_EQ (again.getRecentFiles ("my list").getFile (1).getLocalFile(), song);
        EXPECT_EQ (again.getRecentFolder ("my list", {}), folder);

        // A folder that went away gives way to the default, then to the documents folder.
        folder.deleteRecursively();
        const auto fallback = pvl::test::makeTempFolder ("fallback");
        EXPECT_EQ (again.getRecentFolder ("my list", fallback), fallback);
        EXPECT_EQ (again.getRecentFolder ("other", {}), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).exists()
                                                            ? juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                                            : juce::File());
    }

    TEST_F (AppBaseFixture, TheThemeSelectsOneOfTheTwoLookAndFeels)
    {
        TestAppBase app;
        app.startUp();
        EXPECT_TRUE (app.isRunning());
        ASSERT_NE (app.getDarkLookAndFeel(), nullptr);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), app.getDarkLookAndFeel());

        EXPECT_EQ (app.setColourTheme (0, false), 0);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), app.getStandardLookAndFeel());
        EXPECT_EQ (app.setColourTheme (1, false), 2);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), app.getDarkLookAndFeel());

        app.shutDown();
        EXPECT_FALSE (app.isRunning());
        app.shutDown();
        EXPECT_FALSE (app.isRunning());
    }

    TEST_F (AppBaseFixture, ClosingTheMainWindowDismissesEveryModalComponentFirst)
    {
        TestAppBase app;
        app.makesWindow = true;
        app.initialiseWithCommandLine ("-m");
        ASSERT_NE (app.getMainWindow(), nullptr);
        EXPECT_TRUE (app.getMainWindow()->isVisible());
        EXPECT_NE (app.getBackgroundJobManager(), nullptr);

        int results[2] = { -1, -1 };
        juce::Component dialogs[2];

        for (int i = 0; i < 2; ++i)
        {
            dialogs[i].setBounds (10, 10, 50, 50);
            dialogs[i].addToDesktop (0);
            dialogs[i].enterModalState (false, juce::ModalCallbackFunction::create ([&results, i] (int r) { results[i] = r; }));
        }

        app.closeMainWindow();
        EXPECT_EQ (app.getMainWindow(), nullptr);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return results[0] == 0 && results[1] == 0; }));
    }

    TEST_F (AppBaseFixture, ACommandTooltipIsItsDescriptionAndItsKeysInBrackets)
    {
        TestAppBase app;
        auto& commands = app.getCommandManager();

        juce::ApplicationCommandInfo save (0x30002);
        save.setInfo ("Save", "Save the song", "File", 0);
        save.addDefaultKeypress ('s', juce::ModifierKeys::commandModifier);
        commands.registerCommand (save);

        juce::ApplicationCommandInfo tidy (0x30003);
        tidy.setInfo ("Tidy", {}, "File", 0);
        commands.registerCommand (tidy);

        juce::TextButton button;
        app.setCommandTooltip (button, 0x30002);
        EXPECT_EQ (button.getTooltip(), "Save the song [" + juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0).getTextDescription() + "]");

        app.setCommandTooltip (button, 0x30003);
        EXPECT_EQ (button.getTooltip(), "Tidy");

        app.setCommandTooltip (button, 0x39999);
        EXPECT_EQ (button.getTooltip(), "Tidy");

        EXPECT_EQ (app.getCommandName (0x30002), "Save");
        EXPECT_EQ (app.getCommandDescription (0x30003), "Tidy");
        EXPECT_EQ (app.getCommandDescription (0x39999), "");
        EXPECT_FALSE (app.invokeCommand (0x39999, false));
    }

    TEST_F (AppBaseFixture, AnAsynchronousCommandForAGoneApplicationDoesNothing)
    {
        auto app = std::make_unique<TestAppBase>();
        int performed = 0;

        struct Target final : juce::ApplicationCommandTarget
        {
            explicit Target (int& p) : count (p) {}
            juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
            void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.add (0x31000); }
            void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override { info = juce::ApplicationCommandInfo (id); info.shortName = "Copy"; }
            bool perform (const InvocationInfo&) override { ++count; return true; }
            int& count;
        } target (performed);

        app->getCommandManager().registerAllCommandsForTarget (&target);
        app->getCommandManager().setFirstCommandTarget (&target);

        app->invokeCommandAsync (0x31000);
        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return performed == 1; }));

        app->invokeCommandAsync (0x31000);
        app.reset();
        pvl::test::runMessageLoopFor (50);
        EXPECT_EQ (performed, 1);
    }

    TEST_F (AppBaseFixture, RenderersNeedAMainClientWindow)
    {
        TestAppBase app;
        EXPECT_TRUE (app.getAvailableRenderers().isEmpty());
        app.setRenderer (AppBase::softwareRenderer);
        EXPECT_EQ (app.getRendererId(), AppBase::noRenderer);

        juce::Component client;
        client.setBounds (0, 0, 200, 100);
        app.setMainClientWindow (&client);
        EXPECT_EQ (app.getAvailableRenderers(), juce::StringArray ("Software Renderer", "OpenGL Renderer"));

        // Without a native window nothing is stored.
        app.setRenderer (7);
        EXPECT_EQ (app.getRendererId(), AppBase::noRenderer);

        client.addToDesktop (0);
        app.setRenderer (7);
        EXPECT_EQ (app.getRendererId(), 7);
        app.setRenderer (AppBase::softwareRenderer);
        EXPECT_EQ (app.getCurrentRenderer(), AppBase::softwareRenderer);
        app.setRenderer (AppBase::noRenderer);
        EXPECT_EQ (app.getRendererId(), AppBase::noRenderer);

        app.setMainClientWindow (nullptr);
    }
}
