#include "AppProcess.h"

#include "app/shell/SarnGlobal.h"

#include <gtest/gtest.h>

namespace
{
    using namespace pvl::test;

    /** A second start with a song file must be gone this soon. */
    constexpr int handOverExitBoundMs = 2000;


    TEST (SingleInstance, ASecondStartHandsItsSongToTheRunningInstanceAndEnds)
    {
        const AppUser user;
        const auto song = writeSong (user.root.getChildFile ("Hand over.song"));

        AppProcess a (user, {});
        ASSERT_TRUE (waitForInstance (user)) << a.getOutput();
        ASSERT_TRUE (user.waitForLog ("init complete")) << a.getOutput();

        // A relative name is made absolute by the start that names it.
        AppProcess b (user, { "-m", song.getFullPathName() }, {}, "b");
        EXPECT_EQ (b.waitForExit(), 0) << b.getOutput();
        EXPECT_LT (b.getRunTimeMs(), handOverExitBoundMs);

        EXPECT_TRUE (user.waitForLog ("file=\"" + song.getFullPathName() + "\"")) << user.log();
        EXPECT_TRUE (user.log().contains ("app_open_song"));
        EXPECT_TRUE (a.isRunning());

        // The second start touched no file of the user's: the log is still the first one's.
        EXPECT_EQ (user.log().indexOf ("app_start"), user.log().lastIndexOf ("app_start"));
        EXPECT_TRUE (song.existsAsFile());

        a.signal (SIGTERM);
        EXPECT_EQ (a.waitForExit(), 0) << a.getOutput();
        EXPECT_FALSE (user.socketFile().exists());
    }

    TEST (SingleInstance, TheRestartOptionEndsTheRunningInstanceAndTakesOver)
    {
        const AppUser user;
        AppProcess a (user, {});
        ASSERT_TRUE (waitForInstance (user)) << a.getOutput();

        AppProcess b (user, { "-r" }, {}, "b");
        EXPECT_EQ (a.waitForExit(), 1) << a.getOutput();

        // B owns the socket now: a third start hands over to it and ends.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return user.log().contains ("init complete"); })) << b.getOutput();
        AppProcess c (user, {}, {}, "c");
        EXPECT_EQ (c.waitForExit(), 0) << c.getOutput();
        EXPECT_TRUE (b.isRunning()) << b.getOutput();

        b.signal (SIGTERM);
        EXPECT_EQ (b.waitForExit(), 0) << b.getOutput();
    }

    TEST (SingleInstance, AfterTheInstanceWasKilledTheNextStartRunsAloneOnTheStaleSocket)
    {
        const AppUser user;
        AppProcess a (user, {});
        ASSERT_TRUE (waitForInstance (user)) << a.getOutput();

        a.signal (SIGKILL);
        EXPECT_EQ (a.waitForExit(), 128 + SIGKILL);
        EXPECT_TRUE (user.socketFile().exists());

        AppProcess b (user, {}, {}, "b");
        ASSERT_TRUE (user.waitForLog ("init complete")) << b.getOutput();
        EXPECT_FALSE (user.log().contains ("run alone")) << user.log();
        EXPECT_TRUE (b.isRunning());

        b.signal (SIGTERM);
        EXPECT_EQ (b.waitForExit(), 0) << b.getOutput();
    }

    TEST (SingleInstance, WithoutASafeSocketFolderTheProgramRunsAloneAndSaysWhy)
    {
        const AppUser user;

        // Something that is not a folder stands where the socket's folder belongs.
        ASSERT_TRUE (user.runtime.getChildFile ("Quendra Sarn").replaceWithText ("planted"));

        AppProcess a (user, {});
        ASSERT_TRUE (user.waitForLog ("init complete")) << a.getOutput();
        EXPECT_TRUE (user.log().contains ("run alone: ")) << user.log();

        a.signal (SIGTERM);
        EXPECT_EQ (a.waitForExit(), 0) << a.getOutput();
    }

    TEST (SingleInstance, TheHandedOverCommandLineNamesEveryFileAbsolutely)
    {
        const juce::File cwd ("/home/u/songs");

        struct Case
        {
            juce::StringArray arguments;
            const char* expected;
        };

        const Case cases[] = {
            { {}, "" },
            { { "-r" }, "-r" },
            { { "a.song" }, "/home/u/songs/a.song" },
            { { "-m", "sub/b c.gp5", "/abs/d.song" }, "-m \"/home/u/songs/sub/b c.gp5\" /abs/d.song" },
            { { "--restart", "\"/x y/z.song\"" }, "--restart \"/x y/z.song\"" },
            { { "/help" }, "/help" },
            { { "-5" }, "/home/u/songs/-5" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (pvl::SarnGlobal::makeHandOverCommandLine (c.arguments, cwd), c.expected) << c.arguments.joinIntoString ("|");
    }
}
