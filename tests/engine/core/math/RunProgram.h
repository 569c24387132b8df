#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

extern char** environ;

namespace kvn::test
{
    /** What a reference program wrote and how it ended. */
    struct ProgramResult
    {
        bool started = false;
        int exitCode = -1;
        std::string output;
    };

    /** Runs a program with an argument vector (no shell), feeds it input on standard input and
        collects its standard output. The input is written completely before the output is read,
        which suits the reference programs used here: they read everything before they answer. */
    inline ProgramResult runProgram (const std::vector<std::string>& arguments, const std::string& input)
    {
        ProgramResult result;
        int toChild[2], fromChild[2];

        // A program that stops reading early must not take the test process down with SIGPIPE.
        std::signal (SIGPIPE, SIG_IGN);

        if (pipe (toChild) != 0)
            return result;

        if (pipe (fromChild) != 0)
        {
            close (toChild[0]);
            close (toChild[1]);
            return result;
        }

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2 (&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose (&actions, toChild[1]);
        posix_spawn_file_actions_addclose (&actions, fromChild[0]);

        std::vector<char*> argv;
        for (const auto& a : arguments)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);

        pid_t pid = 0;
        const int spawned = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        close (toChild[0]);
        close (fromChild[1]);

        if (spawned != 0)
        {
            close (toChild[1]);
            close (fromChild[0]);
            return result;
        }

        result.started = true;

        for (size_t written = 0; written < input.size();)
        {
            const ssize_t n = write (toChild[1], input.data() + written, input.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            written += (size_t) n;
        }

        close (toChild[1]);

        char buffer[4096];
        for (;;)
        {
            const ssize_t n = read (fromChild[0], buffer, sizeof (buffer));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            result.output.append (buffer, (size_t) n);
        }

        close (fromChild[0]);

        int status = 0;
        while (waitpid (pid, &status, 0) < 0 && errno == EINTR)
        {
        }

        result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        return result;
    }
}
