#include "engine/core/EnginePlugins.h"
#include "engine/core/EngineThreads.h"
#include "engine/core/Exception.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Sound.h"

#include "LogCapture.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <thread>

namespace kvn
{
    namespace
    {
        /** The journal of a test plug-in library (the same library the engine loaded). */
        std::string journalOf (const char* plugin)
        {
            const std::string path = std::string (TEST_PLUGIN_FOLDER) + plugin + ".so";
            void* library = dlopen (path.c_str(), RTLD_NOW | RTLD_NOLOAD);

            if (library == nullptr)
                return "<not loaded>";

            using Journal = const char* (*)();
            const auto journal = reinterpret_cast<Journal> (dlsym (library, "PluginJournal"));
            std::string text = journal != nullptr ? journal() : "<no journal>";
            dlclose (library);
            return text;
        }
    }

    TEST (EnginePlugin, HooksRunInOrderAndThePluginIsReleased)
    {
        const test::LogCapture log;

        {
            EnginePlugins plugins (TEST_PLUGIN_FOLDER);
            ASSERT_EQ (plugins.addPlugin ("good_plugin", false), 1);
            EXPECT_EQ (log.others.front(), "Loading \"good_plugin.so\"...\n");

            plugins.init();
            plugins.update();
            plugins.postUpdate();
            plugins.render();
            plugins.flush();
            plugins.swap();
            plugins.shutdown();
        }

        EXPECT_EQ (journalOf ("good_plugin"), "created;init;update;post-update;render;flush;swap;shutdown;released;");
        EXPECT_TRUE (log.errors.empty());
    }

    TEST (EnginePlugin, RefusedLibrariesAndFailedInitialisation)
    {
        const test::LogCapture log;
        const juce::File outside = pvl::test::makeTempFolder ("plugins");
        juce::File (juce::String (TEST_PLUGIN_FOLDER) + "good_plugin.so").copyFileTo (outside.getChildFile ("stray_plugin.so"));
        const std::string strayName = outside.getChildFile ("stray_plugin").getFullPathName().toStdString();

        EnginePlugins plugins (TEST_PLUGIN_FOLDER);

        struct Case { std::string name; bool initialise; int result; std::string error; };
        const Case cases[] =
        {
            { "nocreate_plugin", true, 0, "EnginePlugins::addPlugin(): can't find CreatePlugin() function in \"nocreate_plugin.so\" library\n" },
            { "nocreate_plugin", true, 0, "EnginePlugins::addPlugin(): \"nocreate_plugin\" plugin is already loaded\n" },
            { "norelease_plugin", true, 0, "EnginePlugins::addPlugin(): can't find ReleasePlugin() function in \"norelease_plugin.so\" library\n" },
            { "nullcreate_plugin", true, 0, "EnginePlugins::addPlugin(): can't create \"nullcreate_plugin\" plugin\n" },
            { "missing_plugin", false, 0, "EnginePlugins::addPlugin(): can't load \"missing_plugin.so\" library 2\n" },
            { "missing_plugin", false, 0, "EnginePlugins::addPlugin(): \"missing_plugin\" plugin is already loaded\n" },
            { strayName, false, 0, "EnginePlugins::addPlugin(): can't load \"" + strayName + ".so\" library 13\n" },
            { "initfails_plugin", false, 1, "" },
        };

        for (const Case& c : cases)
        {
            const std::size_t errors = log.errors.size();
            EXPECT_EQ (plugins.addPlugin (c.name.c_str(), c.initialise), c.result) << c.name;

            if (c.error.empty())
                EXPECT_EQ (log.errors.size(), errors) << c.name;
            else
                EXPECT_EQ (log.errors.back(), c.error);
        }

        // A library from outside the application's folder was never loaded.
        EXPECT_EQ (dlopen ((strayName + ".so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

        // Accepted without initialisation, released by init when its init fails.
        EXPECT_NE (plugins.getPlugin (plugins.getNumPlugins() - 1), nullptr);
        plugins.init();
        EXPECT_EQ (log.errors.back(), "EnginePlugins::init(): can't initialize \"initfails_plugin\" plugin\n");
        EXPECT_EQ (plugins.getPlugin (plugins.getNumPlugins() - 1), nullptr);
        EXPECT_EQ (journalOf ("initfails_plugin"), "created;init;released;");
        plugins.update();
    }

    TEST (EngineThreadsTest, StartsStopsAndRefusesASecondStart)
    {
        struct CountingSound final : Sound
        {
            void update() override      { ++steps; std::this_thread::yield(); }
            std::atomic<int> steps { 0 };
        };

        struct LoaderFileSystem final : FileSystem
        {
            int startLoader() override  { return ++starts; }
            int stopLoader() override   { ++stops; return 1; }
            int starts = 0, stops = 0;
        };

        CountingSound sound;
        const test::LogCapture log;

        {
            EngineThreads threads (&sound);
            EXPECT_EQ (threads.stopSound(), 0);
            EXPECT_EQ (threads.stopFileSystem(), 0);
            EXPECT_THROW (threads.runFileSystem(), Exception);

            EXPECT_EQ (threads.runSound(), 1);

            while (sound.steps.load() < 10)
                std::this_thread::yield();

            EXPECT_THROW (threads.runSound(), Exception);
            EXPECT_EQ (log.others.back(), "EngineThreads::runSound(): can't run sound thread\n");
            EXPECT_EQ (threads.stopSound(), 1);

            LoaderFileSystem fileSystem;
            FileSystem::setCurrent (&fileSystem);
            EXPECT_EQ (threads.runFileSystem(), 1);
            EXPECT_EQ (threads.stopFileSystem(), 1);
            EXPECT_EQ (threads.stopFileSystem(), 0);
            EXPECT_EQ (fileSystem.stops, 1);
            FileSystem::setCurrent (nullptr);
        }

        // A stopped sound thread takes no more steps.
        const int steps = sound.steps.load();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        EXPECT_EQ (sound.steps.load(), steps);
    }
}
