#pragma once

#include <juce_core/juce_core.h>

namespace plat
{
    /** Makes a fatal signal end in a crash report instead of a silent death.

        install() prepares everything the signal handler (CrashSignalHandler) will need while the
        process is still sound: the crash record file (created empty, mode 0600), a socket pair,
        a crash reporter started at once from the given command with "wait" added (one end of the
        pair as its descriptor 3; it blocks until the handler wakes it, or ends quietly when this
        process ends without a crash), the argument vector and environment of a second reporter
        for when the first is gone ("now" added), an alternate signal stack, and a first call of
        backtrace (which loads what it needs here rather than in the handler). Then the handler
        becomes the action of SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP and SIGSYS.

        Installed once per process, from the message thread, before other threads start; what it
        prepared stays for the rest of the process.
    */
    class CrashGuard final
    {
    public:
        /** The descriptor on which the waiting reporter reads the wake-up. */
        static constexpr int reporterDescriptor = 3;

        /** The last arguments of the waiting reporter and of one started after a crash. */
        static constexpr const char* waitArgument = "wait";
        static constexpr const char* nowArgument = "now";

        /** Installs the handler; the reporter command is the program and its arguments. */
        static juce::Result install (const juce::File& recordFile, const juce::StringArray& reporterCommand);

        /** True once install() succeeded. */
        static bool isInstalled() noexcept;

        /** The process id of the waiting reporter, or 0. */
        static int getReporterProcessId() noexcept;

        /** The signals the handler takes. */
        static const int* getHandledSignals (int& count) noexcept;

    private:
        CrashGuard() = delete;
    };
}
