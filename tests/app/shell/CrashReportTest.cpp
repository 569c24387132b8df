#include "AppProcess.h"

#include "app/AppLog.h"
#include "app/SysErrorHandler.h"
#include "app/shell/CrashReporter.h"
#include "../AppLogEvents.h"

#include <gtest/gtest.h>

namespace
{
    using pvl::CrashReporter;

    TEST (CrashReport, APluginCrashNamesEveryPluginOfTheScannersListNumberedFromOne)
    {
        const auto folder = pvl::test::makeTempFolder ("plugins");
        const auto list = folder.getChildFile ("recently.crashed.plugins.list");

        EXPECT_TRUE (CrashReporter::readCrashedPlugins (list).isEmpty());
        ASSERT_TRUE (list.replaceWithText ("\n/usr/lib/vst3/Bad.vst3\r\n\n  \nOther Synth\n"));

        const auto plugins = CrashReporter::readCrashedPlugins (list);
        ASSERT_EQ (plugins, juce::StringArray ({ "/usr/lib/vst3/Bad.vst3", "Other Synth" }));

        EXPECT_EQ (CrashReporter::makePluginCrashMessage (plugins),
                   "The audio plug-in caused crash: \r\n/usr/lib/vst3/Bad.vst3\r\nOther Synth\r\n\r\n"
                   "The next time you do a plugins scan, the offending plugins will be skipped, and eventually you should "
                   "be able to complete the scan without crashes (and without having to uninstall plugins). We are sorry "
                   "for the inconvenience.");

        const auto parameters = CrashReporter::makePluginCrashParameters (plugins);
        EXPECT_EQ (parameters.size(), 2);
        EXPECT_EQ (parameters["plugin1"], "/usr/lib/vst3/Bad.vst3");
        EXPECT_EQ (parameters["plugin2"], "Other Synth");

        // The events go into the crashed program's log as its own log thread writes them.
        const auto log = folder.getChildFile ("_app.log");
        ASSERT_TRUE (log.replaceWithText ("report\r\n"));
        ASSERT_TRUE (cmn::AppLog::appendEventToFile (log, "plgin_crash", parameters));
        ASSERT_TRUE (cmn::AppLog::appendEventToFile (log, "app_crash"));

        const auto events = pvl::test::readLoggedEvents (log);
        ASSERT_EQ (events.size(), 2);
        EXPECT_EQ (events[0].name, "plgin_crash");
        EXPECT_EQ (events[0].parameters["plugin2"], "Other Synth");
        EXPECT_EQ (events[1].name, "app_crash");
    }

    TEST (CrashReport, TheMailCarriesTheEscapedReportAndTheRestartNamesOnlyAnExistingCopy)
    {
        const auto body = CrashReporter::makeReportBody ("Linux 64-bit (ver 6.1.0)", "0 a()\r\n1 b()", "78 9c\r\n");
        const auto lines = juce::StringArray::fromTokens (body, "\r\n", {});

        EXPECT_TRUE (body.startsWith ("Ver=4.8.7 ")) << body;
        EXPECT_TRUE (body.contains ("\r\nOS=Linux 64-bit (ver 6.1.0), \r\nCPU=")) << body;
        EXPECT_TRUE (body.contains ("hasSSE2=")) << body;
        EXPECT_TRUE (body.contains (", \r\n\r\nStack=\r\n0 a()\r\n1 b()\r\n\r\nCrash dump = \r\n78 9c\r\n")) << body;

        const auto noTrace = CrashReporter::makeReportBody ("x", {}, {});
        EXPECT_TRUE (noTrace.endsWith (".\r\n\r\n")) << noTrace;
        EXPECT_FALSE (noTrace.contains ("Crash dump"));

        const auto link = CrashReporter::makeMailLink ("help@example.com", "a b&c=d\r\n");
        EXPECT_EQ (link, "mailto:help@example.com?subject=Quendra%20Sarn%20crash%20report&body=a%20b%26c%3Dd%0D%0A");

        EXPECT_EQ (CrashReporter::getBackTrace ("signal 11\naddress 0x0\nstack\n./QuendraSarn(+0x1)\n./QuendraSarn(+0x2)\n"),
                   "./QuendraSarn(+0x1)\r\n./QuendraSarn(+0x2)");

        const juce::File exe ("/opt/qs/QuendraSarn");
        const auto copy = pvl::test::makeTempFolder ("copy").getChildFile ("temp_ab.crash_restore");
        EXPECT_EQ (CrashReporter::makeRestartCommand (exe, copy), juce::StringArray (exe.getFullPathName(), "-r"));
        ASSERT_TRUE (copy.replaceWithText ("song"));
        EXPECT_EQ (CrashReporter::makeRestartCommand (exe, copy), juce::StringArray (exe.getFullPathName(), "-r", copy.getFullPathName()));

        EXPECT_TRUE (cmn::SysErrorHandler::getSystemDescription().startsWith (juce::SystemStats::getOperatingSystemName() + " 64-bit (ver "));
    }

    TEST (CrashReport, APluginCrashIsRecordedAsSuchAndStillRestarts)
    {
        const pvl::test::AppUser user;
        const struct Cleanup { const pvl::test::AppUser& u; ~Cleanup() { for (auto pid : pvl::test::findProcessesNaming (u.root)) ::kill (pid, SIGKILL); } } cleanup { user };
        juce::StringPairArray environment;
        environment.set (CrashReporter::answerVariable, "restart");

        // The plug-in scanner was scanning this one when the program went down.
        ASSERT_TRUE (user.settingsFolder().createDirectory());
        ASSERT_TRUE (user.settingsFolder().getChildFile ("recently.crashed.plugins.list").replaceWithText ("Bad Plugin\n"));

        pvl::test::AppProcess a (user, {}, environment);
        ASSERT_TRUE (user.waitForLog ("init complete")) << a.getOutput();

        a.signal (SIGSEGV);
        EXPECT_EQ (a.waitForExit(), 1);

        const auto crashedLog = user.settingsFolder().getChildFile ("_app.crashed.log");
        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return crashedLog.existsAsFile(); }));
        const auto events = pvl::test::readLoggedEvents (crashedLog);
        ASSERT_FALSE (events.isEmpty());
        EXPECT_EQ (events.getLast().name, "plgin_crash");
        EXPECT_EQ (events.getLast().parameters["plugin1"], "Bad Plugin");

        // The restarted program owns the user's socket: a later start hands over and ends.
        ASSERT_TRUE (user.waitForLog ("init complete"));
        pvl::test::AppProcess probe (user, {}, {}, "probe");
        EXPECT_EQ (probe.waitForExit(), 0);
    }
}
