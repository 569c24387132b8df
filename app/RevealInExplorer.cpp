#include "app/RevealInExplorer.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace pvl
{
    namespace
    {
        // A minimal private launcher: programs get an argument vector, never a shell, and their
        // output goes nowhere.
        pid_t spawnProgram (const juce::StringArray& arguments)
        {
            std::vector<std::string> storage;
            for (auto& a : arguments)
                storage.push_back (a.toStdString());

            std::vector<char*> argv;
            for (auto& s : storage)
                argv.push_back (s.data());
            argv.push_back (nullptr);

            posix_spawn_file_actions_t actions;
            if (posix_spawn_file_actions_init (&actions) != 0)
                return -1;

            posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

            pid_t pid = -1;
            const auto result = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy (&actions);
            return result == 0 ? pid : -1;
        }

        int waitForExit (pid_t pid)
        {
            int status = 0;
            while (waitpid (pid, &status, 0) < 0)
                if (errno != EINTR)
                    return -1;

            return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        }

        // The D-Bus call returns once the file manager has answered (bounded by its reply time-out).
        bool askFileManagerToShow (const juce::String& uri)
        {
            constexpr int replyTimeoutMs = 3000;
            const auto pid = spawnProgram ({ "dbus-send", "--session", "--print-reply",
                                             "--reply-timeout=" + juce::String (replyTimeoutMs),
                                             "--dest=org.freedesktop.FileManager1", "--type=method_call",
                                             "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                                             "array:string:" + uri, "string:" });
            return pid > 0 && waitForExit (pid) == 0;
        }

        // xdg-open may stay until the file manager it started closes, so it is reaped aside.
        bool openFolder (const juce::File& folder)
        {
            const auto pid = spawnProgram ({ "xdg-open", folder.getFullPathName() });
            if (pid <= 0)
                return false;

            std::thread ([pid] { waitForExit (pid); }).detach();
            return true;
        }
    }

    juce::String makeFileUri (const juce::String& path)
    {
        juce::String uri ("file://");
        const auto utf8 = path.toRawUTF8();

        for (auto* p = utf8; *p != 0; ++p)
        {
            const auto c = (unsigned char) *p;
            if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 0x80)
                uri << (char) c;
            else if (c == '-' || c == '.' || c == '_' || c == '~' || c == '/')
                uri << (char) c;
            else
                uri << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
        }

        return uri;
    }

    bool revealInExplorer (const juce::String& path)
    {
        if (! juce::File::isAbsolutePath (path))
            return false;

        const juce::File item (path);
        if (! item.exists())
            return false;

        return askFileManagerToShow (makeFileUri (item.getFullPathName()))
            || openFolder (item.getParentDirectory());
    }
}
