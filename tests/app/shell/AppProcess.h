#pragma once

#include "score/doc/SongDoc.h"
#include "score/doc/SongDocFactory.h"
#include "support/TestHelpers.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pvl::test
{
    /** A user of the program for process tests: a fresh home with its own settings, data and cache
        folders and a private runtime folder, so that instances of one test meet only each other. */
    struct AppUser
    {
        AppUser()
        {
            root = makeTempFolder ("user");
            home = root.getChildFile ("home");
            runtime = root.getChildFile ("run");
            home.createDirectory();
            runtime.createDirectory();
            ::chmod (runtime.getFullPathName().toRawUTF8(), 0700);
        }

        juce::File settingsFolder() const   { return home.getChildFile (".config/Pelmor/Quendra Sarn"); }
        juce::File logFile() const          { return settingsFolder().getChildFile ("_app.log"); }
        juce::File cacheFolder() const      { return home.getChildFile (".cache/Quendra Sarn"); }
        juce::File recoveryFolder() const   { return cacheFolder().getChildFile ("tmp"); }
        juce::File socketFile() const       { return runtime.getChildFile ("Quendra Sarn/instance.sock"); }
        juce::File dataHome() const         { return home.getChildFile (".local/share"); }

        /** The environment of the program's processes. */
        std::vector<std::string> environment (const juce::StringPairArray& extra = {}) const
        {
            juce::StringPairArray values;

            for (auto** e = environ; *e != nullptr; ++e)
            {
                const auto entry = juce::String (juce::CharPointer_UTF8 (*e));
                values.set (entry.upToFirstOccurrenceOf ("=", false, false), entry.fromFirstOccurrenceOf ("=", false, false));
            }

            values.set ("HOME", home.getFullPathName());
            values.set ("XDG_CONFIG_HOME", home.getFullPathName() + "/.config");
            values.set ("XDG_DATA_HOME", dataHome().getFullPathName());
            values.set ("XDG_CACHE_HOME", home.getFullPathName() + "/.cache");
            values.set ("XDG_RUNTIME_DIR", runtime.getFullPathName());
            values.set ("QUENDRA_SARN_AUDIO", "fake");
            // The program's own crash handler takes the fatal signals; a leak report at the end
            // would change the exit codes the tests read.
            values.set ("ASAN_OPTIONS", "detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
                                        "handle_abort=0:allow_user_segv_handler=1:halt_on_error=1");
            values.addArray (extra);

            std::vector<std::string> result;

            for (int i = 0; i < values.size(); ++i)
                result.push_back ((values.getAllKeys()[i] + "=" + values.getAllValues()[i]).toStdString());

            return result;
        }

        /** The log's text as written so far. */
        juce::String log() const            { return logFile().loadFileAsString(); }

        /** Waits until the log holds the text (the log is written about once a second). */
        bool waitForLog (const juce::String& text, int timeoutMs = generousTimeoutMs) const
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            while (! log().contains (text))
            {
                if (juce::Time::getMillisecondCounter() > end)
                    return false;

                juce::Thread::sleep (50);
            }

            return true;
        }

        juce::File root, home, runtime;
    };

    /** One run of the program, started with an argument vector and the user's environment. */
    class AppProcess
    {
    public:
        AppProcess (const AppUser& user, const juce::StringArray& arguments, const juce::StringPairArray& extraEnvironment = {},
                    const juce::String& outputName = "out")
        {
            std::vector<std::string> args { PVL_APP_EXECUTABLE };

            for (const auto& a : arguments)
                args.push_back (a.toStdString());

            const auto env = user.environment (extraEnvironment);
            std::vector<char*> argv, envp;

            for (auto& a : args)  argv.push_back (const_cast<char*> (a.c_str()));
            for (auto& e : env)   envp.push_back (const_cast<char*> (e.c_str()));
            argv.push_back (nullptr);
            envp.push_back (nullptr);

            output = user.root.getNonexistentChildFile (outputName, ".txt");
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addopen (&actions, 1, output.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_adddup2 (&actions, 1, 2);
            posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
            started = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
            posix_spawn_file_actions_destroy (&actions);
            startTime = std::chrono::steady_clock::now();
        }

        ~AppProcess()
        {
            if (started && ! exited)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        }

        /** Waits for the end; answers the exit code, 128 + the signal for a signal, or -1 when it
            is still running after the time. */
        int waitForExit (int timeoutMs = generousTimeoutMs)
        {
            if (exited)
                return exitCode;

            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

            for (;;)
            {
                int status = 0;

                if (::waitpid (pid, &status, WNOHANG) == pid)
                {
                    exited = true;
                    exitTime = std::chrono::steady_clock::now();
                    exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
                    return exitCode;
                }

                if (std::chrono::steady_clock::now() > end)
                    return -1;

                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        }

        /** Milliseconds from the start to the end (after waitForExit). */
        int getRunTimeMs() const
        {
            return (int) std::chrono::duration_cast<std::chrono::milliseconds> (exitTime - startTime).count();
        }

        void signal (int signalNumber)      { ::kill (pid, signalNumber); }
        bool isRunning()                    { return waitForExit (0) < 0; }
        pid_t getPid() const noexcept       { return pid; }
        bool wasStarted() const noexcept    { return started; }
        juce::String getOutput() const      { return output.loadFileAsString(); }

    private:
        pid_t pid = -1;
        bool started = false, exited = false;
        int exitCode = -1;
        juce::File output;
        std::chrono::steady_clock::time_point startTime, exitTime;
    };

    /** Writes a small song of the program's own format. */
    inline juce::File writeSong (const juce::File& file)
    {
        pvl::SongDocFactory factory;
        factory.buildTemplates();
        auto document = factory.newDocument (0);

        if (document == nullptr || document->saveToFile (file.getFullPathName()).isNotEmpty())
            ADD_FAILURE() << "cannot write " << file.getFullPathName();

        return file;
    }

    /** The processes whose command line names something under the folder (the program's
        restarted instance and its reporter). */
    inline juce::Array<int> findProcessesNaming (const juce::File& folder)
    {
        juce::Array<int> found;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            const auto pid = entry.getFile().getFileName().getIntValue();

            if (pid <= 0 || pid == ::getpid())
                continue;

            // The kernel's files tell no size: read until the end.
            std::string cmdline;
            const auto fd = ::open (entry.getFile().getChildFile ("cmdline").getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
            char buffer[4096];

            for (ssize_t n; fd >= 0 && (n = ::read (fd, buffer, sizeof (buffer))) > 0;)
                cmdline.append (buffer, (size_t) n);

            if (fd >= 0)
                ::close (fd);

            std::replace (cmdline.begin(), cmdline.end(), '\0', ' ');
            const auto text = juce::String (juce::CharPointer_UTF8 (cmdline.c_str()));

            if (text.contains (PVL_APP_EXECUTABLE) && text.contains (folder.getFullPathName()))
                found.add (pid);
        }

        return found;
    }

    /** Waits until the user's instance socket exists (the first start owns it). */
    inline bool waitForInstance (const AppUser& user, int timeoutMs = generousTimeoutMs)
    {
        return runMessageLoopUntil ([&] { return user.socketFile().exists(); }, timeoutMs);
    }
}
