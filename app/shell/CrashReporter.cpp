#include "app/shell/CrashReporter.h"

#include "app/AppLog.h"
#include "app/SysErrorHandler.h"
#include "app/Version.h"
#include "platform/CrashGuard.h"
#include "platform/Launcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <unistd.h>

namespace pvl
{
    namespace
    {
        constexpr const char* reportLineEnd = "\r\n";

        enum class Answer
        {
            send,
            cancel,
            restart
        };

        /** Waits for the wake-up from the crashed process's handler: true when it came, false when
            the program ended without a crash (its end of the socket closed). */
        bool waitForCrash (int fd)
        {
            for (;;)
            {
                char byte = 0;
                const auto n = ::read (fd, &byte, 1);

                if (n == 1)
                    return true;

                if (n < 0 && errno == EINTR)
                    continue;

                return false;
            }
        }

        /** Waits until the crashed process has closed its end, which it does as it ends. */
        void waitForEnd (int fd, int timeoutMs)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            for (;;)
            {
                const auto left = (int) (end - juce::Time::getMillisecondCounter());

                if (left <= 0)
                    return;

                pollfd p { fd, POLLIN, 0 };

                if (::poll (&p, 1, left) <= 0 && errno != EINTR)
                    return;

                char byte = 0;

                if ((p.revents & (POLLIN | POLLHUP)) != 0 && ::read (fd, &byte, 1) == 0)
                    return;
            }
        }

        void waitForProcessEnd (int pid, int timeoutMs)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            while (pid > 0 && ::kill (pid, 0) == 0 && juce::Time::getMillisecondCounter() < end)
                juce::Thread::sleep (20);
        }

        juce::String readSupportAddress (const juce::File& mainSettings)
        {
            if (auto xml = juce::parseXML (mainSettings))
                for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                    if (value->getStringAttribute ("name") == CrashReporter::supportAddressKey)
                        if (const auto address = value->getStringAttribute ("val").trim();
                            address.containsChar ('@') && ! address.containsAnyOf ("?&# \t\r\n"))
                            return address;

            return CrashReporter::defaultSupportAddress;
        }

        Answer ask (bool pluginCrash, const juce::String& message)
        {
            const auto given = juce::SystemStats::getEnvironmentVariable (CrashReporter::answerVariable, {});

            if (given == "send")     return Answer::send;
            if (given == "cancel")   return Answer::cancel;
            if (given == "restart")  return Answer::restart;

            const juce::ScopedJuceInitialiser_GUI gui;

            if (pluginCrash)
            {
                juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, CrashReporter::boxTitle, message, "Restart");
                return Answer::restart;
            }

            return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, CrashReporter::boxTitle,
                                                       message, "Send report", "Cancel", nullptr, nullptr)
                       ? Answer::send : Answer::cancel;
        }
    }

    //==============================================================================
    juce::StringArray CrashReporter::makeCommand (const juce::File& executable, const Files& files, int programProcessId)
    {
        return { executable.getFullPathName(), reporterOption, files.record.getFullPathName(),
                 files.recoveryCopy.getFullPathName(), files.log.getFullPathName(),
                 files.crashedPlugins.getFullPathName(), files.mainSettings.getFullPathName(),
                 juce::String (programProcessId) };
    }

    juce::StringArray CrashReporter::readCrashedPlugins (const juce::File& list)
    {
        juce::StringArray lines;

        if (list.existsAsFile())
            lines.addLines (list.loadFileAsString());

        lines.removeEmptyStrings (true);
        return lines;
    }

    juce::String CrashReporter::makePluginCrashMessage (const juce::StringArray& plugins)
    {
        juce::String message ("The audio plug-in caused crash: ");
        message << reportLineEnd;

        for (const auto& plugin : plugins)
            message << plugin << reportLineEnd;

        message << reportLineEnd
                << "The next time you do a plugins scan, the offending plugins will be skipped, and eventually you "
                   "should be able to complete the scan without crashes (and without having to uninstall plugins)."
                << " We are sorry for the inconvenience.";
        return message;
    }

    juce::StringPairArray CrashReporter::makePluginCrashParameters (const juce::StringArray& plugins)
    {
        juce::StringPairArray parameters;

        for (int i = 0; i < plugins.size(); ++i)
            parameters.set ("plugin" + juce::String (i + 1), plugins[i]);

        return parameters;
    }

    juce::String CrashReporter::makeReportBody (const juce::String& systemDescription, const juce::String& backTrace,
                                                const juce::String& logText)
    {
        using Stats = juce::SystemStats;
        const auto yesNo = [] (bool b) { return b ? "y" : "n"; };

        auto language = Stats::getUserLanguage();

        if (language.isEmpty())
            language = "en";

        juce::String body;
        body << "Ver=" << cmn::Version().getVersionText() << " " << juce::Time::getCompilationDate().toString (true, true) << reportLineEnd
             << "OS=" << systemDescription << ", " << reportLineEnd
             << "CPU=" << Stats::getCpuVendor() << ", " << reportLineEnd
             << "numCPU=" << Stats::getNumCpus() << ", " << reportLineEnd
             << "modCPU=" << Stats::getCpuModel() << ", " << reportLineEnd
             << "Spd=" << Stats::getCpuSpeedInMegahertz() << ", " << reportLineEnd
             << "hasMMX=" << yesNo (Stats::hasMMX()) << ", has3DNow=" << yesNo (Stats::has3DNow())
             << ", hasSSE=" << yesNo (Stats::hasSSE()) << ", hasSSE2=" << yesNo (Stats::hasSSE2())
             << ", hasSSE41=" << yesNo (Stats::hasSSE41()) << ", hasSSE42=" << yesNo (Stats::hasSSE42())
             << ", hasAVX=" << yesNo (Stats::hasAVX()) << ", hasAVX2=" << yesNo (Stats::hasAVX2()) << ", " << reportLineEnd
             << "Mem=" << Stats::getMemorySizeInMegabytes() << ", " << reportLineEnd
             << "Loc=" << language;

        if (backTrace.isNotEmpty())
            body << ", " << reportLineEnd << reportLineEnd << "Stack=" << reportLineEnd << backTrace << reportLineEnd << reportLineEnd;
        else
            body << "." << reportLineEnd << reportLineEnd;

        if (logText.isNotEmpty())
            body << "Crash dump = " << reportLineEnd << logText << reportLineEnd << reportLineEnd;

        return body;
    }

    juce::String CrashReporter::makeMailLink (const juce::String& address, const juce::String& body)
    {
        return "mailto:" + address + "?subject=" + juce::URL::addEscapeChars (cmn::Version().productName, true)
             + "%20crash%20report&body=" + juce::URL::addEscapeChars (body, true);
    }

    juce::StringArray CrashReporter::makeRestartCommand (const juce::File& executable, const juce::File& recoveryCopy)
    {
        juce::StringArray command { executable.getFullPathName(), "-r" };

        if (recoveryCopy != juce::File() && recoveryCopy.existsAsFile())
            command.add (recoveryCopy.getFullPathName());

        return command;
    }

    juce::String CrashReporter::getBackTrace (const juce::String& record)
    {
        return record.fromFirstOccurrenceOf ("stack\n", false, false).trimEnd().replace ("\n", reportLineEnd);
    }

    //==============================================================================
    int CrashReporter::run (int argc, char* argv[])
    {
        if (argc < 9)
            return 2;

        const auto argument = [argv] (int i) { return juce::String (juce::CharPointer_UTF8 (argv[i])); };

        Files files;
        files.record = juce::File (argument (2));
        files.recoveryCopy = juce::File (argument (3));
        files.log = juce::File (argument (4));
        files.crashedPlugins = juce::File (argument (5));
        files.mainSettings = juce::File (argument (6));
        const auto programId = argument (7).getIntValue();
        const auto mode = argument (8);

        if (mode == plat::CrashGuard::waitArgument)
        {
            // Nothing of the program is kept open here.
            ::close_range (plat::CrashGuard::reporterDescriptor + 1, ~0u, 0);

            if (! waitForCrash (plat::CrashGuard::reporterDescriptor))
            {
                files.record.deleteFile();
                return 0;
            }

            waitForEnd (plat::CrashGuard::reporterDescriptor, crashedProcessWaitMs);
        }
        else
        {
            waitForProcessEnd (programId, crashedProcessWaitMs);
        }

        const auto record = files.record.loadFileAsString();
        files.record.deleteFile();

        const auto plugins = readCrashedPlugins (files.crashedPlugins);
        const auto hasLog = files.log.existsAsFile();
        Answer answer;

        if (! plugins.isEmpty())
        {
            if (hasLog)
                cmn::AppLog::appendEventToFile (files.log, "plgin_crash", makePluginCrashParameters (plugins));

            answer = ask (true, makePluginCrashMessage (plugins));
        }
        else
        {
            juce::String logText;

            if (hasLog)
            {
                cmn::AppLog::appendEventToFile (files.log, "app_crash");
                cmn::AppLog::readLogTextOf (files.log, logText);
            }

            answer = ask (false, applicationCrashMessage);

            if (answer == Answer::send)
            {
                const auto body = makeReportBody (cmn::SysErrorHandler::getSystemDescription(), getBackTrace (record), logText);
                plat::Launcher::openUrl (makeMailLink (readSupportAddress (files.mainSettings), body), plat::Launcher::mailUrls);
                juce::Thread::sleep (mailWaitMs);
            }
        }

        const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        return plat::Launcher::start (makeRestartCommand (executable, files.recoveryCopy)).wasOk() ? 0 : 1;
    }
}
