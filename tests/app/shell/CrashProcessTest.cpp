#include "AppProcess.h"

#include "app/shell/CrashReporter.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>

namespace
{
    using namespace pvl::test;

    /** A crash must have brought the restarted program this soon. */
    constexpr int restartBoundMs = 5000;



    /** A worker thread of the process (by its name), for a signal that must arrive there. */
    int findThread (int pid, const juce::String& name)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/" + juce::String (pid) + "/task"), false, "*",
                                                                juce::File::findDirectories))
            if (entry.getFile().getChildFile ("comm").loadFileAsString().trim() == name)
                return entry.getFile().getFileName().getIntValue();

        return 0;
    }

    /** The copy of the edited song that the running program keeps. */
    juce::File waitForRecoveryCopy (const AppUser& user)
    {
        juce::File copy;
        runMessageLoopUntil ([&]
        {
            const auto copies = user.recoveryFolder().findChildFiles (juce::File::findFiles, false, "*.crash_restore");
            copy = copies.isEmpty() ? juce::File() : copies[0];
            return copy != juce::File();
        });
        return copy;
    }

    class Crash : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            for (auto pid : findProcessesNaming (user.root))
                ::kill (pid, SIGKILL);
        }

        /** Crashes the running program with the signal (sent to the thread, or the process) and
            checks the restart: the program comes back with the song untitled and modified. */
        void crashAndCheckRestart (AppProcess& a, int signalNumber, int thread)
        {
            const auto copy = waitForRecoveryCopy (user);
            ASSERT_NE (copy, juce::File()) << a.getOutput();
            const auto crashTime = juce::Time::getMillisecondCounter();

            if (thread != 0)
                ASSERT_EQ (::syscall (SYS_tgkill, a.getPid(), thread, signalNumber), 0);
            else
                a.signal (signalNumber);

            EXPECT_EQ (a.waitForExit(), 1) << a.getOutput();

            // The restarted program opens the copy and deletes it.
            ASSERT_TRUE (runMessageLoopUntil ([&] { return ! copy.exists(); })) << a.getOutput();
            EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - crashTime), restartBoundMs);

            const auto crashedLog = user.settingsFolder().getChildFile ("_app.crashed.log");
            EXPECT_TRUE (crashedLog.loadFileAsString().contains ("name=\"app_crash\"")) << crashedLog.loadFileAsString();

            ASSERT_TRUE (user.waitForLog ("init complete"));
            EXPECT_TRUE (user.waitForLog ("file=\"" + copy.getFullPathName() + "\"")) << user.log();

            // Untitled and modified: it is not remembered, and a new copy of it is kept at once.
            EXPECT_FALSE (user.settingsFolder().getChildFile ("_app.settings").loadFileAsString().contains (copy.getFileName()));
            const auto next = waitForRecoveryCopy (user);
            EXPECT_NE (next, juce::File());
            EXPECT_NE (next, copy);

            // The restarted program is the user's instance now.
            const auto restarted = findProcessesNaming (copy);
            ASSERT_FALSE (restarted.isEmpty());
            AppProcess probe (user, {}, {}, "probe");
            EXPECT_EQ (probe.waitForExit(), 0) << probe.getOutput();

            for (auto pid : restarted)
                ::kill (pid, SIGTERM);
        }

        AppUser user;
        const juce::StringPairArray crashEnvironment { [] {
            juce::StringPairArray e;
            e.set ("QUENDRA_SARN_TEST_EDIT", "1");
            e.set (pvl::CrashReporter::answerVariable, "cancel");
            return e;
        }() };
    };

    TEST_F (Crash, ABadAccessWithAnEditedUntitledSongRestartsWithTheSong)
    {
        AppProcess a (user, {}, crashEnvironment);
        ASSERT_TRUE (waitForInstance (user)) << a.getOutput();
        crashAndCheckRestart (a, SIGSEGV, 0);
    }

    TEST_F (Crash, AnAbortOnAWorkerThreadWithAnEditedSongFromAFileLeavesTheFileAsItWas)
    {
        const auto song = writeSong (user.root.getChildFile ("My song.song"));
        juce::MemoryBlock before;
        ASSERT_TRUE (song.loadFileAsData (before));

        AppProcess a (user, { song.getFullPathName() }, crashEnvironment);
        ASSERT_TRUE (user.waitForLog ("init complete")) << a.getOutput();

        const auto worker = findThread (a.getPid(), "log thread");
        ASSERT_NE (worker, 0);
        crashAndCheckRestart (a, SIGABRT, worker);

        juce::MemoryBlock after;
        ASSERT_TRUE (song.loadFileAsData (after));
        EXPECT_TRUE (after == before);
    }

    TEST_F (Crash, AProgramThatEndsInOrderLeavesNoCopyRecordOrReporterBehind)
    {
        AppProcess a (user, {}, crashEnvironment);
        ASSERT_TRUE (waitForInstance (user)) << a.getOutput();
        ASSERT_NE (waitForRecoveryCopy (user), juce::File());
        EXPECT_EQ (findProcessesNaming (user.root).size(), 1) << "the waiting reporter";

        a.signal (SIGTERM);
        EXPECT_EQ (a.waitForExit(), 0) << a.getOutput();

        EXPECT_TRUE (runMessageLoopUntil ([&] { return findProcessesNaming (user.root).isEmpty(); }));
        EXPECT_TRUE (runMessageLoopUntil ([&] { return user.recoveryFolder().getNumberOfChildFiles (juce::File::findFiles) == 0; }))
            << user.recoveryFolder().findChildFiles (juce::File::findFiles, false)[0].getFullPathName();
    }
}
