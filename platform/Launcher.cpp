#include "platform/Launcher.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plat
{
    namespace
    {
        constexpr const char* desktopOpener = "xdg-open";
        constexpr const char* busSender = "dbus-send";

        // Output beyond this is read and dropped, so a chatty program cannot exhaust memory.
        constexpr size_t maxCapturedBytes = 16 * 1024 * 1024;
        // How often a waiting run looks at the child while its output pipe is still open.
        constexpr int pollSliceMs = 50;
        // The file manager call: dbus-send's own reply limit, and ours a little above it.
        constexpr int fileManagerReplyTimeoutMs = 3000;
        constexpr int fileManagerRunTimeoutMs = 5000;

        using SteadyClock = std::chrono::steady_clock;


        //==============================================================================
        // Children started without waiting are reaped at the next start, so that a long session
        // that opens many links never piles up more than a few finished processes.
        std::mutex pendingLock;
        std::vector<pid_t> pendingChildren;

        void reapFinishedChildren()
        {
            const std::lock_guard<std::mutex> guard (pendingLock);

            pendingChildren.erase (std::remove_if (pendingChildren.begin(), pendingChildren.end(), [] (pid_t pid)
            {
                int status = 0;
                const auto r = ::waitpid (pid, &status, WNOHANG);
                return r == pid || (r < 0 && errno == ECHILD);
            }), pendingChildren.end());
        }

        //==============================================================================
        class SpawnSetup
        {
        public:
            SpawnSetup (bool newSession, int stdoutFd)
            {
                posix_spawn_file_actions_init (&actions);
                posix_spawnattr_init (&attributes);

                ok = posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0;

                if (stdoutFd >= 0)
                    ok = ok && posix_spawn_file_actions_adddup2 (&actions, stdoutFd, STDOUT_FILENO) == 0;

                // Descriptors that our libraries opened without close-on-exec stay with us.
                ok = ok && posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1) == 0;

                // The child starts with no signal blocked and the classic signals at their
                // defaults, whatever our threads have blocked or ignored (SIGPIPE, for one).
                sigset_t noSignals;
                sigemptyset (&noSignals);

                sigset_t defaults;
                sigemptyset (&defaults);
                for (int sig = 1; sig < SIGRTMIN; ++sig)
                    if (sig != SIGKILL && sig != SIGSTOP)
                        sigaddset (&defaults, sig);

                short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
                if (newSession)
                    flags |= POSIX_SPAWN_SETSID;

                ok = ok && posix_spawnattr_setsigmask (&attributes, &noSignals) == 0
                        && posix_spawnattr_setsigdefault (&attributes, &defaults) == 0
                        && posix_spawnattr_setflags (&attributes, flags) == 0;
            }

            ~SpawnSetup()
            {
                posix_spawn_file_actions_destroy (&actions);
                posix_spawnattr_destroy (&attributes);
            }

            bool ok = false;
            posix_spawn_file_actions_t actions;
            posix_spawnattr_t attributes;

            SpawnSetup (const SpawnSetup&) = delete;
            SpawnSetup& operator= (const SpawnSetup&) = delete;
        };

        /** Starts the program; answers its pid, or -1 with the reason in error. */
        pid_t spawnProgram (const juce::StringArray& arguments, bool newSession, int stdoutFd, juce::String& error)
        {
            if (arguments.isEmpty() || arguments[0].isEmpty())
            {
                error = "No program to start";
                return -1;
            }

            std::vector<std::string> storage;
            storage.reserve ((size_t) arguments.size());
            for (const auto& a : arguments)
                storage.push_back (a.toStdString());

            std::vector<char*> argv;
            for (auto& s : storage)
                argv.push_back (s.data());
            argv.push_back (nullptr);

            const SpawnSetup setup (newSession, stdoutFd);
            if (! setup.ok)
            {
                error = "Cannot prepare to start \"" + arguments[0] + "\"";
                return -1;
            }

            pid_t pid = -1;
            // glibc reports a failed exec (a missing program, say) as the result of the call.
            const int result = ::posix_spawnp (&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);

            if (result != 0)
            {
                error = "Cannot start \"" + arguments[0] + "\": " + describeSystemError (result);
                return -1;
            }

            return pid;
        }

        int decodeExitStatus (int status)
        {
            if (WIFEXITED (status))
                return WEXITSTATUS (status);
            if (WIFSIGNALED (status))
                return 128 + WTERMSIG (status);
            return -1;
        }

        /** Waits for the child; answers false when it was lost (reaped elsewhere). */
        bool waitForChild (pid_t pid, int& status, int options)
        {
            for (;;)
            {
                const auto r = ::waitpid (pid, &status, options);
                if (r == pid)
                    return true;
                if (r == 0)
                    return false;
                if (errno != EINTR)
                {
                    status = -1;
                    return true;
                }
            }
        }

        class OutputCollector
        {
        public:
            enum class ReadResult { gotData, nothingYet, ended };

            /** Reads one chunk of what is there. */
            ReadResult readFrom (int fd)
            {
                char buffer[16384];

                for (;;)
                {
                    const auto n = ::read (fd, buffer, sizeof (buffer));

                    if (n > 0)
                    {
                        const auto room = maxCapturedBytes - std::min (maxCapturedBytes, data.getDataSize());
                        data.write (buffer, std::min ((size_t) n, room));
                        return ReadResult::gotData;
                    }

                    if (n < 0 && errno == EINTR)
                        continue;

                    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? ReadResult::nothingYet
                                                                               : ReadResult::ended;
                }
            }

            juce::String getText() const
            {
                return juce::String::fromUTF8 (static_cast<const char*> (data.getData()), (int) data.getDataSize());
            }

        private:
            juce::MemoryOutputStream data;
        };

        bool isUnreservedUrlByte (unsigned char c)
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '-' || c == '.' || c == '_' || c == '~';
        }

        bool hasSpaceOrControl (const juce::String& text)
        {
            for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            {
                const auto c = *p;
                if (c <= 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029)
                    return true;
            }
            return false;
        }

        juce::Result refuseUrl (const juce::String& url)
        {
            return juce::Result::fail ("Refused to open the address \"" + url + "\"");
        }
    }

    //==============================================================================
    juce::Result Launcher::start (const juce::StringArray& arguments)
    {
        reapFinishedChildren();

        juce::String error;
        const auto pid = spawnProgram (arguments, true, -1, error);
        if (pid < 0)
            return juce::Result::fail (error);

        const std::lock_guard<std::mutex> guard (pendingLock);
        pendingChildren.push_back (pid);
        return juce::Result::ok();
    }

    Launcher::Outcome Launcher::run (const juce::StringArray& arguments, bool captureOutput, int timeoutMs)
    {
        Outcome outcome;
        int pipeFds[2] = { -1, -1 };

        if (captureOutput && ::pipe2 (pipeFds, O_CLOEXEC) != 0)
        {
            outcome.errorMessage = "Cannot capture the output: " + describeSystemError (errno);
            return outcome;
        }

        const auto pid = spawnProgram (arguments, false, pipeFds[1], outcome.errorMessage);

        if (pipeFds[1] >= 0)
            ::close (pipeFds[1]);

        int readFd = pipeFds[0];

        if (pid < 0)
        {
            if (readFd >= 0)
                ::close (readFd);
            return outcome;
        }

        outcome.started = true;

        const bool hasDeadline = timeoutMs >= 0;
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds (std::max (0, timeoutMs));
        const auto remainingMs = [&]
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - SteadyClock::now()).count();
            return (int) std::max<decltype (left)> (0, left);
        };

        OutputCollector collected;
        int status = 0;
        bool exited = false;

        for (;;)
        {
            if (readFd >= 0)
            {
                pollfd p { readFd, POLLIN, 0 };
                const int slice = hasDeadline ? std::min (pollSliceMs, remainingMs()) : pollSliceMs;

                if (::poll (&p, 1, slice) > 0 && collected.readFrom (readFd) == OutputCollector::ReadResult::ended)
                {
                    ::close (readFd);
                    readFd = -1;
                }
            }

            if (! exited)
                exited = waitForChild (pid, status, (readFd < 0 && ! hasDeadline) ? 0 : WNOHANG);

            if (exited)
            {
                // A program may leave a child behind that holds the pipe: take what is there and stop.
                if (readFd >= 0)
                {
                    ::fcntl (readFd, F_SETFL, ::fcntl (readFd, F_GETFL) | O_NONBLOCK);
                    while (collected.readFrom (readFd) == OutputCollector::ReadResult::gotData) {}
                    ::close (readFd);
                }
                break;
            }

            if (hasDeadline && remainingMs() <= 0)
            {
                ::kill (pid, SIGKILL);
                waitForChild (pid, status, 0);
                outcome.timedOut = true;
                outcome.errorMessage = "\"" + arguments[0] + "\" did not finish within " + juce::String (timeoutMs) + " ms";

                if (readFd >= 0)
                    ::close (readFd);
                break;
            }

            if (readFd < 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (std::min (2, remainingMs())));
        }

        if (! outcome.timedOut)
        {
            outcome.exitCode = status == -1 ? -1 : decodeExitStatus (status);
            if (status == -1)
                outcome.errorMessage = "Lost track of \"" + arguments[0] + "\"";
        }

        if (captureOutput)
            outcome.output = collected.getText();

        return outcome;
    }

    //==============================================================================
    bool Launcher::isSafeWebUrl (const juce::String& url)
    {
        if (hasSpaceOrControl (url) || url.containsChar ('\\'))
            return false;

        int schemeLength = 0;
        if (url.startsWithIgnoreCase ("https://"))
            schemeLength = 8;
        else if (url.startsWithIgnoreCase ("http://"))
            schemeLength = 7;
        else
            return false;

        const auto rest = url.substring (schemeLength);
        const int authorityEnd = rest.indexOfAnyOf ("/?#");
        const auto authority = authorityEnd < 0 ? rest : rest.substring (0, authorityEnd);

        // "user@host" lets an address show one host and go to another.
        if (authority.isEmpty() || authority.containsChar ('@'))
            return false;

        juce::String host = authority, port;

        if (authority.startsWithChar ('['))
        {
            const int close = authority.indexOfChar (']');
            if (close < 2)
                return false;

            host = authority.substring (1, close);
            if (! host.containsOnly ("0123456789abcdefABCDEF:."))
                return false;

            const auto after = authority.substring (close + 1);
            if (after.isNotEmpty() && ! after.startsWithChar (':'))
                return false;
            port = after.substring (1);
            if (after.isNotEmpty() && port.isEmpty())
                return false;
        }
        else
        {
            const int colon = authority.indexOfChar (':');
            if (colon >= 0)
            {
                host = authority.substring (0, colon);
                port = authority.substring (colon + 1);
                if (port.isEmpty())
                    return false;
            }

            if (host.isEmpty() || host.startsWithChar ('-') || host.startsWithChar ('.'))
                return false;

            for (auto p = host.getCharPointer(); ! p.isEmpty(); ++p)
            {
                const auto c = *p;
                if (c < 0x80 && ! (juce::CharacterFunctions::isLetterOrDigit (c) || c == '-' || c == '.' || c == '_'))
                    return false;
            }
        }

        return port.isEmpty() || (port.length() <= 5 && port.containsOnly ("0123456789") && port.getIntValue() <= 65535);
    }

    juce::Result Launcher::openWithDesktop (const juce::File& fileOrFolder)
    {
        if (fileOrFolder == juce::File() || ! fileOrFolder.exists())
            return juce::Result::fail ("Cannot open \"" + fileOrFolder.getFullPathName() + "\": it does not exist");

        // The full path always begins with "/", so the opener can never take it for an option.
        return start ({ desktopOpener, fileOrFolder.getFullPathName() });
    }

    juce::Result Launcher::openUrl (const juce::String& url, int allowedKinds)
    {
        if ((allowedKinds & webUrls) != 0 && isSafeWebUrl (url))
            return start ({ desktopOpener, url });

        if ((allowedKinds & fileUrls) != 0 && url.startsWithIgnoreCase ("file:") && ! hasSpaceOrControl (url))
        {
            juce::String path;
            if (url.startsWithIgnoreCase ("file:///"))
                path = url.substring (7);
            else if (url.startsWithIgnoreCase ("file://localhost/"))
                path = url.substring (16);
            else
                return refuseUrl (url);

            path = juce::URL::removeEscapeChars (path.upToFirstOccurrenceOf ("#", false, false)
                                                     .upToFirstOccurrenceOf ("?", false, false));

            if (! juce::File::isAbsolutePath (path) || ! juce::File (path).exists())
                return refuseUrl (url);

            return openWithDesktop (juce::File (path));
        }

        if ((allowedKinds & mailUrls) != 0 && url.startsWithIgnoreCase ("mailto:") && url.length() > 7
             && ! hasSpaceOrControl (url))
            return start ({ desktopOpener, url });

        return refuseUrl (url);
    }

    juce::Result Launcher::revealInFileManager (const juce::File& file)
    {
        if (file == juce::File() || ! file.exists())
            return juce::Result::fail ("Cannot show \"" + file.getFullPathName() + "\": it does not exist");

        // dbus-send splits array items at commas; the file address has every comma percent-encoded.
        const auto shown = run ({ busSender, "--session", "--print-reply",
                                  "--reply-timeout=" + juce::String (fileManagerReplyTimeoutMs),
                                  "--dest=org.freedesktop.FileManager1", "--type=method_call",
                                  "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                                  "array:string:" + makeFileUrl (file), "string:" },
                                true, fileManagerRunTimeoutMs);

        if (shown.succeeded())
            return juce::Result::ok();

        return openWithDesktop (file.getParentDirectory());
    }

    juce::String Launcher::makeFileUrl (const juce::File& file)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        juce::String url ("file://");

        for (auto* p = file.getFullPathName().toRawUTF8(); *p != 0; ++p)
        {
            const auto c = (unsigned char) *p;

            if (isUnreservedUrlByte (c) || c == '/')
            {
                url += (char) c;
            }
            else
            {
                const char escaped[] = { '%', hex[c >> 4], hex[c & 15], 0 };
                url += escaped;
            }
        }

        return url;
    }
}
