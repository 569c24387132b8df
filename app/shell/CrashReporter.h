#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The crash report of the program, in a process of its own.

        The crash handler of a crashing process can do nearly nothing safely, so this process,
        started with the program and waiting meanwhile, does the rest once the handler wakes it
        and the crashed process has gone: it tells a crash of an audio plug-in (named by the
        plug-in scanner's list) from one of the program, records the crash in the crashed
        program's log ("plgin_crash" with the plug-ins, or "app_crash"), asks the user, on
        request opens a prepared mail with the report in the user's mail program, and starts the
        program again with the restart option and the recovery copy of the song, when there is
        one. A reporter whose program ends without a crash ends quietly.

        The reporter is the program's own executable started with reporterOption first.
    */
    class CrashReporter final
    {
    public:
        /** The files the report works with, fixed when the program starts. */
        struct Files
        {
            juce::File record;              ///< the crash record the signal handler writes
            juce::File recoveryCopy;        ///< where the song with unsaved changes is kept
            juce::File log;                 ///< the application log of the program
            juce::File crashedPlugins;      ///< the plug-in scanner's list of plug-ins being scanned
            juce::File mainSettings;        ///< the main settings file (the support address)
        };

        /** The first argument that makes the executable the reporter. */
        static constexpr const char* reporterOption = "--crash-reporter";

        /** For tests only: "send", "cancel" or "restart" answers the report's box without showing it. */
        static constexpr const char* answerVariable = "QUENDRA_SARN_CRASH_ANSWER";

        /** The settings key of the support address, and its default. */
        static constexpr const char* supportAddressKey = "crash.report.address";
        static constexpr const char* defaultSupportAddress = "support@quendrasarn.com";

        static constexpr const char* boxTitle = "Critical Error";
        static constexpr const char* applicationCrashMessage =
            "Application has encountered a problem and needs to close. We are sorry for the inconvenience.\n"
            "Please tell us about this problem. We have create an error report that you can send to us. "
            "We will treat this report as confidential and anonymouse.";

        /** How long the reporter waits after handing the mail to the mail program. */
        static constexpr int mailWaitMs = 1500;

        /** How long it waits for the crashed process to be gone. */
        static constexpr int crashedProcessWaitMs = 5000;

        //==============================================================================
        /** The reporter's command for the program's files (plat::CrashGuard adds the mode). */
        static juce::StringArray makeCommand (const juce::File& executable, const Files& files, int programProcessId);

        /** The reporter's main: its arguments as given to the process. Answers the exit code. */
        static int run (int argc, char* argv[]);

        //==============================================================================
        /** The plug-ins of the scanner's list: its lines without the empty ones. */
        static juce::StringArray readCrashedPlugins (const juce::File& list);

        /** The message of a plug-in crash. */
        static juce::String makePluginCrashMessage (const juce::StringArray& plugins);

        /** The parameters of "plgin_crash": "plugin1", "plugin2"... for the plug-ins. */
        static juce::StringPairArray makePluginCrashParameters (const juce::StringArray& plugins);

        /** The body of the report mail. */
        static juce::String makeReportBody (const juce::String& systemDescription, const juce::String& backTrace,
                                            const juce::String& logText);

        /** The mail link of a report body. */
        static juce::String makeMailLink (const juce::String& address, const juce::String& body);

        /** The command that starts the program again: the restart option, and the recovery copy
            when it exists. */
        static juce::StringArray makeRestartCommand (const juce::File& executable, const juce::File& recoveryCopy);

        /** The back-trace part of a crash record (after its "stack" line). */
        static juce::String getBackTrace (const juce::String& record);

    private:
        CrashReporter() = delete;
    };
}
