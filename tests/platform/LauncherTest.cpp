#include "platform/Launcher.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    using plat::Launcher;

    juce::File writeScript (const juce::File& file, const juce::String& body)
    {
        EXPECT_TRUE (file.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n"));
        EXPECT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0755), 0);
        return file;
    }

    //==============================================================================
    TEST (Launcher, ArgumentsReachTheProgramLiterallyWithoutAShell)
    {
        const auto folder = pvl::test::makeTempFolder ("launch");
        const auto canary = folder.getChildFile ("pwned");
        const juce::String nasty = "; rm -rf x $(touch " + canary.getFullPathName() + ") `touch "
                                   + canary.getFullPathName() + "` && echo 'q' \"d\" * | cat > /dev/null";

        const auto outcome = Launcher::run ({ "/bin/echo", nasty }, true);

        EXPECT_TRUE (outcome.succeeded()) << outcome.errorMessage;
        EXPECT_EQ (outcome.output, nasty + "\n");
        EXPECT_FALSE (canary.exists());
    }

    TEST (Launcher, ProgramsAreFoundInPathAndEmptyArgumentsSurvive)
    {
        const auto outcome = Launcher::run ({ "printf", "[%s]", "a b", "", "  c", "\\n" }, true);
        EXPECT_TRUE (outcome.succeeded());
        EXPECT_EQ (outcome.output, "[a b][][  c][\\n]");
    }

    TEST (Launcher, ExitCodesAndSignalsAreReported)
    {
        const auto folder = pvl::test::makeTempFolder ("launch");

        struct Case { juce::StringArray arguments; int exitCode; };
        const Case cases[] =
        {
            { { "true" }, 0 },
            { { "false" }, 1 },
            { { writeScript (folder.getChildFile ("seven"), "exit 7").getFullPathName() }, 7 },
            { { writeScript (folder.getChildFile ("killed"), "kill -TERM $$").getFullPathName() }, 128 + 15 },
        };

        for (const auto& c : cases)
        {
            const auto outcome = Launcher::run (c.arguments);
            EXPECT_TRUE (outcome.started) << c.arguments[0];
            EXPECT_FALSE (outcome.timedOut);
            EXPECT_EQ (outcome.exitCode, c.exitCode) << c.arguments[0];
            EXPECT_EQ (outcome.succeeded(), c.exitCode == 0);
        }
    }

    TEST (Launcher, AMissingProgramIsAFailureNotASuccess)
    {
        const auto outcome = Launcher::run ({ "pvl-there-is-no-such-program" }, true);
        EXPECT_FALSE (outcome.started);
        EXPECT_FALSE (outcome.succeeded());
        EXPECT_TRUE (outcome.errorMessage.contains ("pvl-there-is-no-such-program"));

        EXPECT_TRUE (Launcher::start ({ "pvl-there-is-no-such-program" }).failed());
        EXPECT_TRUE (Launcher::start ({ "/nonexistent/folder/program" }).failed());
        EXPECT_TRUE (Launcher::run ({}).errorMessage.isNotEmpty());
        EXPECT_TRUE (Launcher::start ({ "" }).failed());
    }

    TEST (Launcher, ATimeLimitEndsAProgramThatRunsTooLong)
    {
        for (const bool capture : { false, true })
        {
            const auto before = std::chrono::steady_clock::now();
            const auto outcome = Launcher::run ({ "sleep", "30" }, capture, 100);
            const auto took = std::chrono::steady_clock::now() - before;

            EXPECT_TRUE (outcome.started);
            EXPECT_TRUE (outcome.timedOut);
            EXPECT_FALSE (outcome.succeeded());
            EXPECT_LT (took, std::chrono::seconds (10));
        }
    }

    TEST (Launcher, OutputLargerThanAPipeIsReadWhole)
    {
        const auto outcome = Launcher::run ({ "seq", "1", "200000" }, true, 60000);
        ASSERT_TRUE (outcome.succeeded());
        EXPECT_TRUE (outcome.output.startsWith ("1\n2\n3\n"));
        EXPECT_TRUE (outcome.output.endsWith ("\n199999\n200000\n"));
    }

    TEST (Launcher, ALeftBehindChildHoldingTheOutputDoesNotHoldUpTheRun)
    {
        // The left-behind child outlives any bound a loaded machine could need by far; it keeps
        // our output pipe but not the test's own stderr, and is ended once the run is checked.
        const auto folder = pvl::test::makeTempFolder ("launch");
        const auto pidFile = folder.getChildFile ("sleeper.pid");
        const auto script = writeScript (folder.getChildFile ("forks"),
                                         "sleep 120 2>/dev/null &\necho $! > " + pidFile.getFullPathName().quoted ('\'') + "\necho done");

        const auto before = std::chrono::steady_clock::now();
        const auto outcome = Launcher::run ({ script.getFullPathName() }, true);
        const auto took = std::chrono::steady_clock::now() - before;

        const auto sleeper = pidFile.loadFileAsString().trim().getIntValue();
        if (sleeper > 0)
            ::kill ((pid_t) sleeper, SIGKILL);

        EXPECT_TRUE (outcome.succeeded());
        EXPECT_EQ (outcome.output, "done\n");
        EXPECT_GT (sleeper, 0);
        EXPECT_LT (took, std::chrono::seconds (60));
    }

    TEST (Launcher, ChildrenGetNoInputAndNoneOfOurDescriptors)
    {
        // Reads /dev/null: ends at once instead of waiting on our input.
        const auto cat = Launcher::run ({ "cat" }, true, 10000);
        EXPECT_TRUE (cat.succeeded());
        EXPECT_EQ (cat.output, "");

        const int leaky = ::open ("/dev/null", O_RDONLY);   // deliberately without O_CLOEXEC
        ASSERT_GE (leaky, 0);
        const int high = ::dup2 (leaky, 77);
        ASSERT_EQ (high, 77);

        const auto listing = Launcher::run ({ "ls", "/proc/self/fd" }, true, 10000);
        ::close (high);
        ::close (leaky);

        ASSERT_TRUE (listing.succeeded());
        const auto fds = juce::StringArray::fromLines (listing.output.trim());
        EXPECT_FALSE (fds.contains ("77"));
        EXPECT_FALSE (fds.contains (juce::String (leaky)) && leaky > 3);
    }

    //==============================================================================
    TEST (Launcher, OnlyAbsoluteWebAddressesAreSafe)
    {
        const char* safe[] =
        {
            "https://example.com", "http://example.com/path?q=1&r=2#frag", "HTTPS://Example.COM:8443/x",
            "http://[::1]:8080/", "https://xn--bcher-kva.example/", "https://sub.example.co.uk/a%20b",
        };

        const char* unsafe[] =
        {
            "", "example.com", "//example.com", "ftp://example.com", "file:///etc/passwd", "javascript:alert(1)",
            "mailto:someone@example.com", "https://", "https:///path", "https:example.com", " https://example.com",
            "http://user@evil.example", "https://trusted.example@evil.example/", "https://exa mple.com",
            "https://example.com/\nsecond", "https://example.com/\t", "http://-oProxyCommand=x/",
            "http://.example.com/", "http://example.com:99999/", "http://example.com:/", "http://example.com:8o/",
            "http:\\\\example.com", "https://[::1/", "https://ex\"ample.com/",
        };

        for (auto* url : safe)
            EXPECT_TRUE (Launcher::isSafeWebUrl (url)) << url;

        for (auto* url : unsafe)
            EXPECT_FALSE (Launcher::isSafeWebUrl (url)) << url;
    }

    TEST (Launcher, FileUrlsEncodeEverythingButPlainCharacters)
    {
        EXPECT_EQ (Launcher::makeFileUrl (juce::File ("/home/u/My Songs/a,b;c#1%.gp")),
                   "file:///home/u/My%20Songs/a%2Cb%3Bc%231%25.gp");
        EXPECT_EQ (Launcher::makeFileUrl (juce::File (juce::String::fromUTF8 ("/t/\xc3\xa4-_.~"))),
                   "file:///t/%C3%A4-_.~");
    }

    //==============================================================================
    /** Puts recording stand-ins for xdg-open and dbus-send first in PATH, so the tests see the
        exact argument vectors without opening anything on the machine. */
    class DesktopTest : public ::testing::Test
    {
    protected:
        DesktopTest()
        {
            if (const char* p = std::getenv ("PATH"))
                previousPath = p;

            const auto bin = folder.getChildFile ("bin");
            bin.createDirectory();
            makeRecorder (bin.getChildFile ("xdg-open"), openerLog, "0");
            makeRecorder (bin.getChildFile ("dbus-send"), busLog, "\"$(cat " + busExitCode.getFullPathName().quoted ('\'') + ")\"");
            busExitCode.replaceWithText ("0");

            ::setenv ("PATH", (bin.getFullPathName() + ":/usr/bin:/bin").toRawUTF8(), 1);
        }

        ~DesktopTest() override
        {
            if (previousPath)
                ::setenv ("PATH", previousPath->c_str(), 1);
        }

        void makeRecorder (const juce::File& program, const juce::File& log, const juce::String& exitCode)
        {
            writeScript (program, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + log.getFullPathName().quoted ('\'') + ".part\n"
                                  "mv " + log.getFullPathName().quoted ('\'') + ".part " + log.getFullPathName().quoted ('\'') + "\n"
                                  "exit " + exitCode);
        }

        /** The arguments the stand-in was given, once it has run (it is not waited for). */
        juce::StringArray argumentsSeenBy (const juce::File& log)
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (pvl::test::generousTimeoutMs);
            while (! log.existsAsFile() && std::chrono::steady_clock::now() < end)
                juce::Thread::sleep (5);

            auto lines = juce::StringArray::fromLines (log.loadFileAsString());
            lines.removeEmptyStrings (false);
            log.deleteFile();
            return lines;
        }

        juce::File folder = pvl::test::makeTempFolder ("desktop");
        juce::File openerLog = folder.getChildFile ("xdg-open.log");
        juce::File busLog = folder.getChildFile ("dbus-send.log");
        juce::File busExitCode = folder.getChildFile ("dbus-exit");
        std::optional<std::string> previousPath;
    };

    TEST_F (DesktopTest, OpensAFileAsOneArgumentWithoutRunningIt)
    {
        // A shell would create the canary in the working folder, which the child inherits.
        const auto canary = juce::File::getCurrentWorkingDirectory().getChildFile ("pvl-launcher-canary");
        canary.deleteFile();
        const auto file = folder.getChildFile ("song; touch pvl-launcher-canary $(touch pvl-launcher-canary).gp");
        ASSERT_TRUE (file.replaceWithText ("content"));

        ASSERT_TRUE (Launcher::openWithDesktop (file).wasOk());
        EXPECT_EQ (argumentsSeenBy (openerLog), juce::StringArray (file.getFullPathName()));
        EXPECT_FALSE (canary.exists());

        EXPECT_TRUE (Launcher::openWithDesktop (folder.getChildFile ("missing.gp")).failed());
    }

    TEST_F (DesktopTest, OpensOnlyTheKindsOfAddressTheCallerAllows)
    {
        ASSERT_TRUE (Launcher::openUrl ("https://example.com/?q=1&r=$(id)").wasOk());
        EXPECT_EQ (argumentsSeenBy (openerLog), juce::StringArray ("https://example.com/?q=1&r=$(id)"));

        const auto file = folder.getChildFile ("a song.gp");
        ASSERT_TRUE (file.replaceWithText ("x"));
        const auto fileUrl = Launcher::makeFileUrl (file);

        EXPECT_TRUE (Launcher::openUrl (fileUrl).failed());
        ASSERT_TRUE (Launcher::openUrl (fileUrl, Launcher::webUrls | Launcher::fileUrls).wasOk());
        EXPECT_EQ (argumentsSeenBy (openerLog), juce::StringArray (file.getFullPathName()));

        EXPECT_TRUE (Launcher::openUrl ("mailto:support@example.com?subject=x").failed());
        ASSERT_TRUE (Launcher::openUrl ("mailto:support@example.com?subject=x", Launcher::mailUrls).wasOk());
        EXPECT_EQ (argumentsSeenBy (openerLog), juce::StringArray ("mailto:support@example.com?subject=x"));

        for (auto* refused : { "javascript:alert(1)", "file:///etc/passwd", "ftp://example.com/", "--help",
                               "file://otherhost/etc/passwd", "http://user@evil.example/" })
            EXPECT_TRUE (Launcher::openUrl (refused, Launcher::webUrls | Launcher::mailUrls).failed()) << refused;

        EXPECT_TRUE (Launcher::openUrl ("file://otherhost/x", Launcher::fileUrls).failed());
        EXPECT_TRUE (Launcher::openUrl ("file:///no/such/file", Launcher::fileUrls).failed());
        EXPECT_FALSE (openerLog.exists());
    }

    TEST_F (DesktopTest, RevealAsksTheFileManagerToSelectTheFile)
    {
        const auto file = folder.getChildFile ("take 1,2.wav");
        ASSERT_TRUE (file.replaceWithText ("x"));

        ASSERT_TRUE (Launcher::revealInFileManager (file).wasOk());

        const auto args = argumentsSeenBy (busLog);
        EXPECT_TRUE (args.contains ("--session"));
        EXPECT_TRUE (args.contains ("--dest=org.freedesktop.FileManager1"));
        EXPECT_TRUE (args.contains ("/org/freedesktop/FileManager1"));
        EXPECT_TRUE (args.contains ("org.freedesktop.FileManager1.ShowItems"));
        EXPECT_TRUE (args.contains ("array:string:" + Launcher::makeFileUrl (file)));
        EXPECT_TRUE (Launcher::makeFileUrl (file).contains ("take%201%2C2.wav"));
        EXPECT_FALSE (openerLog.exists());
    }

    TEST_F (DesktopTest, RevealFallsBackToOpeningTheFolder)
    {
        ASSERT_TRUE (busExitCode.replaceWithText ("1"));
        const auto file = folder.getChildFile ("take.wav");
        ASSERT_TRUE (file.replaceWithText ("x"));

        ASSERT_TRUE (Launcher::revealInFileManager (file).wasOk());
        EXPECT_EQ (argumentsSeenBy (openerLog), juce::StringArray (folder.getFullPathName()));

        EXPECT_TRUE (Launcher::revealInFileManager (folder.getChildFile ("missing.wav")).failed());
    }
}
