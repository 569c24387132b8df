#pragma once

#include <csignal>

namespace plat
{
    /** The handler of the fatal signals (a bad access, an abort, an illegal instruction...).

        It runs in a process that may be broken in any way, on whichever thread failed, so it
        uses only what CrashGuard prepared when it was installed and only calls that are safe in
        a signal handler: it writes the crash record (the signal, the faulting address and the
        stack's return addresses through backtrace_symbols_fd) to a file opened beforehand, wakes
        the crash reporter that waits on a socket, or, when none waits, starts one from an
        argument vector made beforehand, and ends the process with exit code 1. It allocates
        nothing, takes no lock and calls nothing of the application.

        This file holds the handler alone, so that its object file can be checked for what it calls.
    */
    class CrashSignalHandler final
    {
    public:
        /** What the handler works with, all made before it may run. */
        struct Prepared
        {
            int recordFd = -1;                          ///< the crash record, open for writing
            int reporterFd = -1;                        ///< the socket the waiting reporter reads
            char* const* reporterArguments = nullptr;   ///< a reporter to start when none waits (null-terminated)
            char* const* reporterEnvironment = nullptr; ///< its environment (null-terminated)
        };

        /** The most stack frames recorded. */
        static constexpr int maxFrames = 64;

        /** The exit code of a process that crashed. */
        static constexpr int crashExitCode = 1;

        /** Installs what the handler uses; called before the handler is made the signals' action. */
        static void setPrepared (const Prepared& prepared) noexcept;

        /** The signal action (SA_SIGINFO form). */
        static void handleSignal (int signalNumber, siginfo_t* info, void* context);

    private:
        CrashSignalHandler() = delete;
    };
}
