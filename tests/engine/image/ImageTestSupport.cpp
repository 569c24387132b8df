#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kvn::test
{
    TempFolder::TempFolder()
    {
        const char* base = std::getenv ("TMPDIR");
        std::string pattern = std::string (base != nullptr ? base : "/tmp") + "/kvnimageXXXXXX";
        std::vector<char> buffer (pattern.begin(), pattern.end());
        buffer.push_back (0);
        if (::mkdtemp (buffer.data()) != nullptr)
            folder = buffer.data();
    }

    TempFolder::~TempFolder()
    {
        std::error_code error;
        if (! folder.empty())
            std::filesystem::remove_all (folder, error);
    }

    std::vector<unsigned char> readBytes (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        return std::vector<unsigned char> (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
    }

    void writeBytes (const std::string& path, const std::vector<unsigned char>& bytes)
    {
        std::ofstream out (path, std::ios::binary);
        out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    }

    bool runTool (const std::vector<std::string>& args)
    {
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid;
        const int result = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        if (result != 0)
            return false;
        int status = 0;
        if (::waitpid (pid, &status, 0) != pid)
            return false;
        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

    bool haveTool (const std::string& name)
    {
        return runTool ({ "sh", "-c", "command -v \"$0\" >/dev/null", name });
    }

    bool havePython (const std::vector<std::string>& modules)
    {
        std::string script;
        for (const auto& m : modules)
            script += "import " + m + "\n";
        return runTool ({ "/usr/bin/python3", "-c", script });
    }

    std::vector<unsigned char> level0 (const Image& image)
    {
        return std::vector<unsigned char> (image.getData(), image.getData() + image.getMipmapSize (0));
    }
}
