#include "platform/CrashGuard.h"
#include "platform/CrashSignalHandler.h"
#include "platform/SystemError.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include <execinfo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

namespace plat
{
    namespace
    {
        constexpr int handledSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS };
        constexpr size_t alternateStackSize = 256 * 1024;

        std::atomic<bool> installed { false };
        std::atomic<int> reporterPid { 0 };

        /** The strings and pointer arrays of the fallback reporter, kept for the rest of the process. */
        struct ArgumentVector
        {
            std::vector<std::string> strings;
            std::vector<char*> pointers;

            void set (std::vector<std::string> values)
            {
                strings = std::move (values);
                pointers.clear();

                for (auto& s : strings)
                    pointers.push_back (s.data());

                pointers.push_back (nullptr);
            }
        };

        ArgumentVector& fallbackArguments()     { static ArgumentVector v; return v; }
        ArgumentVector& fallbackEnvironment()   { static ArgumentVector v; return v; }

        juce::Result startWaitingReporter (std::vector<std::string> arguments, int reporterEnd)
        {
            std::vector<char*> argv;

            for (auto& a : arguments)
                argv.push_back (a.data());

            argv.push_back (nullptr);

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_adddup2 (&actions, reporterEnd, CrashGuard::reporterDescriptor);
            posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);

            posix_spawnattr_t attributes;
            posix_spawnattr_init (&attributes);
            sigset_t all, none;
            sigfillset (&all);
            sigemptyset (&none);
            posix_spawnattr_setsigdefault (&attributes, &all);
            posix_spawnattr_setsigmask (&attributes, &none);
            // Its own session: a signal for this process's group does not end the reporter too.
            posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

            pid_t pid = 0;
            const auto error = posix_spawn (&pid, argv[0], &actions, &attributes, argv.data(), environ);
            posix_spawnattr_destroy (&attributes);
            posix_spawn_file_actions_destroy (&actions);

            if (error != 0)
                return juce::Result::fail ("cannot start the crash reporter: " + describeSystemError (error));

            reporterPid = (int) pid;
            return juce::Result::ok();
        }
    }

    const int* CrashGuard::getHandledSignals (int& count) noexcept
    {
        count = (int) (sizeof (handledSignals) / sizeof (handledSignals[0]));
        return handledSignals;
    }

    bool CrashGuard::isInstalled() noexcept         { return installed.load(); }
    int CrashGuard::getReporterProcessId() noexcept { return reporterPid.load(); }

    juce::Result CrashGuard::install (const juce::File& recordFile, const juce::StringArray& reporterCommand)
    {
        if (installed.exchange (true))
            return juce::Result::fail ("the crash handler is already installed");

        const auto fail = [] (const juce::String& reason)
        {
            installed = false;
            return juce::Result::fail (reason);
        };

        if (reporterCommand.isEmpty())
            return fail ("no crash reporter");

        const auto recordFd = ::open (recordFile.getFullPathName().toRawUTF8(),
                                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);

        if (recordFd < 0)
            return fail ("cannot create the crash record \"" + recordFile.getFullPathName() + "\": " + describeSystemError (errno));

        int pair[2] { -1, -1 };

        if (::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        {
            ::close (recordFd);
            return fail ("cannot make the crash reporter's socket: " + describeSystemError (errno));
        }

        // The reporter's end must not already be its target number, or dup2 would keep it close-on-exec.
        if (pair[1] == reporterDescriptor)
        {
            const auto moved = ::fcntl (pair[1], F_DUPFD_CLOEXEC, reporterDescriptor + 1);
            ::close (pair[1]);
            pair[1] = moved;
        }

        std::vector<std::string> arguments;

        for (const auto& a : reporterCommand)
            arguments.push_back (a.toStdString());

        auto waiting = arguments;
        waiting.push_back (waitArgument);
        const auto started = startWaitingReporter (waiting, pair[1]);
        ::close (pair[1]);

        if (started.failed())
        {
            ::close (pair[0]);
            ::close (recordFd);
            return fail (started.getErrorMessage());
        }

        arguments.push_back (nowArgument);
        fallbackArguments().set (arguments);

        std::vector<std::string> environment;

        for (auto** e = environ; *e != nullptr; ++e)
            environment.push_back (*e);

        fallbackEnvironment().set (environment);

        // The handler also runs when the stack itself overflowed.
        if (auto* stack = ::mmap (nullptr, alternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             stack != MAP_FAILED)
        {
            stack_t alternate {};
            alternate.ss_sp = stack;
            alternate.ss_size = alternateStackSize;
            ::sigaltstack (&alternate, nullptr);
        }

        void* frames[4];
        ::backtrace (frames, 4);

        CrashSignalHandler::Prepared prepared;
        prepared.recordFd = recordFd;
        prepared.reporterFd = pair[0];
        prepared.reporterArguments = fallbackArguments().pointers.data();
        prepared.reporterEnvironment = fallbackEnvironment().pointers.data();
        CrashSignalHandler::setPrepared (prepared);

        struct sigaction action {};
        action.sa_sigaction = &CrashSignalHandler::handleSignal;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;

        for (const auto signalNumber : handledSignals)
            ::sigaction (signalNumber, &action, nullptr);

        return juce::Result::ok();
    }
}
