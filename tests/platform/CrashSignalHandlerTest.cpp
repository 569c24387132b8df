#include "platform/Launcher.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
    const juce::File probeFolder (PVL_CRASH_PROBE_FOLDER);

    /** The functions signal-safety(7) lists as safe in a signal handler. */
    const std::set<std::string> signalSafe {
        "abort", "accept", "access", "aio_error", "aio_return", "aio_suspend", "alarm", "bind", "cfgetispeed",
        "cfgetospeed", "cfsetispeed", "cfsetospeed", "chdir", "chmod", "chown", "clock_gettime", "close", "connect",
        "creat", "dup", "dup2", "execl", "execle", "execv", "execve", "_exit", "_Exit", "faccessat", "fchdir", "fchmod",
        "fchmodat", "fchown", "fchownat", "fcntl", "fdatasync", "fexecve", "ffs", "fork", "fstat", "fstatat", "fsync",
        "ftruncate", "futimens", "getegid", "geteuid", "getgid", "getgroups", "getpeername", "getpgrp", "getpid",
        "getppid", "getsockname", "getsockopt", "getuid", "htonl", "htons", "kill", "link", "linkat", "listen",
        "longjmp", "lseek", "lstat", "memccpy", "memchr", "memcmp", "memcpy", "memmove", "memset", "mkdir", "mkdirat",
        "mkfifo", "mkfifoat", "mknod", "mknodat", "ntohl", "ntohs", "open", "openat", "pause", "pipe", "poll",
        "posix_trace_event", "pselect", "pthread_kill", "pthread_self", "pthread_sigmask", "raise", "read", "readlink",
        "readlinkat", "recv", "recvfrom", "recvmsg", "rename", "renameat", "rmdir", "select", "sem_post", "send",
        "sendmsg", "sendto", "setgid", "setpgid", "setsid", "setsockopt", "setuid", "shutdown", "sigaction",
        "sigaddset", "sigdelset", "sigemptyset", "sigfillset", "sigismember", "siglongjmp", "signal", "sigpause",
        "sigpending", "sigprocmask", "sigqueue", "sigset", "sigsuspend", "sleep", "sockatmark", "socket",
        "socketpair", "stat", "stpcpy", "stpncpy", "strcat", "strchr", "strcmp", "strcpy", "strcspn", "strlen",
        "strncat", "strncmp", "strncpy", "strnlen", "strpbrk", "strrchr", "strspn", "strstr", "strtok_r", "symlink",
        "symlinkat", "tcdrain", "tcflow", "tcflush", "tcgetattr", "tcgetpgrp", "tcsendbreak", "tcsetattr",
        "tcsetpgrp", "time", "timer_getoverrun", "timer_gettime", "timer_settime", "times", "umask", "uname",
        "unlink", "unlinkat", "utime", "utimensat", "utimes", "wait", "waitpid", "write"
    };

    TEST (CrashSignalHandler, TheHandlerCallsOnlyWhatIsSafeInASignalHandler)
    {
        const auto outcome = plat::Launcher::run ({ "nm", "-u", probeFolder.getChildFile ("CrashSignalHandler.o").getFullPathName() }, true);
        ASSERT_TRUE (outcome.succeeded()) << outcome.errorMessage;

        juce::StringArray undefined;
        undefined.addLines (outcome.output);
        undefined.removeEmptyStrings();
        ASSERT_FALSE (undefined.isEmpty());

        for (auto line : undefined)
        {
            const auto symbol = line.fromLastOccurrenceOf (" ", false, false).upToFirstOccurrenceOf ("@", false, false).toStdString();
            const bool allowed = signalSafe.count (symbol) > 0 || symbol == "backtrace" || symbol == "backtrace_symbols_fd";
            EXPECT_TRUE (allowed) << symbol;
        }
    }

    TEST (CrashSignalHandler, ADoubleFreeThatGlibcAbortsWakesOrStartsTheReporter)
    {
        for (const auto* mode : { "wait", "start" })
        {
            const auto folder = pvl::test::makeTempFolder ("probe");
            const auto record = folder.getChildFile ("crash.record");
            const auto marker = folder.getChildFile ("marker");

            const auto outcome = plat::Launcher::run ({ probeFolder.getChildFile ("crash_probe").getFullPathName(),
                                                        record.getFullPathName(), marker.getFullPathName(), mode },
                                                      true, pvl::test::generousTimeoutMs);
            EXPECT_EQ (outcome.exitCode, 1) << mode << " " << outcome.errorMessage << outcome.output;

            ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return marker.existsAsFile(); })) << mode;
            EXPECT_EQ (marker.loadFileAsString(), juce::String (juce::StringRef (mode) == juce::StringRef ("wait") ? "woken" : "started"));

            const auto text = record.loadFileAsString();
            EXPECT_TRUE (text.startsWith ("signal 6\naddress 0x")) << text;
            EXPECT_TRUE (text.contains ("\nstack\n")) << text;
            EXPECT_TRUE (text.contains ("crash_probe(")) << text;
        }
    }

}
