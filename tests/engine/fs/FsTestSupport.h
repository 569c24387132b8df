#pragma once

#include "engine/core/FileInterface.h"
#include "support/TestHelpers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace kvn::test
{
    /** A fresh folder as a path ending in "/". */
    inline std::string makeFolder (const char* prefix = "fs")
    {
        return pvl::test::makeTempFolder (prefix).getFullPathName().toStdString() + "/";
    }

    /** Writes bytes to path, creating its folders. */
    inline void writeDiskFile (const std::string& path, const std::string& bytes)
    {
        const juce::File file { juce::String (path) };
        file.getParentDirectory().createDirectory();
        std::ofstream out (path, std::ios::binary | std::ios::trunc);
        out.write (bytes.data(), (std::streamsize) bytes.size());
    }

    inline std::string readDiskFile (const std::string& path)
    {
        juce::MemoryBlock block;
        juce::File (juce::String (path)).loadFileAsData (block);
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    /** Every byte of an opened file from its current position; the file is deleted. */
    inline std::string readAndClose (FileInterface* opened)
    {
        std::unique_ptr<FileInterface> file (opened);

        if (file == nullptr)
            return "<null>";

        std::string bytes;
        char chunk[4096];

        for (std::size_t n; (n = file->read (chunk, 1, sizeof (chunk))) > 0;)
            bytes.append (chunk, n);

        return bytes;
    }

    /** Runs a program with arguments in folder (empty: here); its standard output goes to out
        when given. Returns the exit status, or -1 when it could not run. */
    inline int runTool (const std::vector<std::string>& args, const std::string& folder, std::string* out = nullptr)
    {
        int pipeEnds[2];

        if (pipe (pipeEnds) != 0)
            return -1;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

        if (! folder.empty())
            posix_spawn_file_actions_addchdir_np (&actions, folder.c_str());

        std::vector<char*> argv;

        for (const std::string& a : args)
            argv.push_back (const_cast<char*> (a.c_str()));

        argv.push_back (nullptr);

        pid_t pid = 0;
        const int spawned = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        close (pipeEnds[1]);

        std::string output;
        char chunk[4096];

        for (ssize_t n; (n = read (pipeEnds[0], chunk, sizeof (chunk))) > 0;)
            output.append (chunk, (std::size_t) n);

        close (pipeEnds[0]);

        if (spawned != 0)
            return -1;

        int status = 0;
        waitpid (pid, &status, 0);

        if (out != nullptr)
            *out = output;

        return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }
}
