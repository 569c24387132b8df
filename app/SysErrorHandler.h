#pragma once

#include <juce_core/juce_core.h>

namespace cmn
{
    /** The process's crash handler: from its construction on, a fatal signal (a bad access, an
        abort, an illegal instruction...) no longer ends the program without a word. The signal
        handler writes a crash record, wakes a crash reporter process that was started here and
        waits meanwhile, and ends the process with exit code 1; the reporter then asks the user
        about a report and starts the program again (see plat::CrashGuard).

        Made once by the app-global object as the application starts; the handler stays
        installed after the object is gone.
    */
    class SysErrorHandler
    {
    public:
        /** Installs the handler with the crash record's file and the reporter's command. */
        SysErrorHandler (const juce::File& recordFile, const juce::StringArray& reporterCommand);
        virtual ~SysErrorHandler() = default;

        /** Whether the handler could be installed, and why not. */
        const juce::Result& getResult() const noexcept      { return result; }

        /** The system text of a crash report: the operating system's name, " 64-bit", and the
            kernel's release as " (ver " release ")" when the system tells it. */
        static juce::String getSystemDescription();

    private:
        juce::Result result;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SysErrorHandler)
    };
}
