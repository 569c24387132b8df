#pragma once

#include "engine/core/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvn::fuzz
{
    /** Drops every engine log line for the lifetime of the process, so that the fuzzer's
        output stays readable and logging costs nothing. */
    void silenceEngineLog();

    /** An engine file system that holds its files in memory: readers get the bytes stored
        under a name, writers replace them when the file is closed. Installed as the current
        file system while it lives. */
    class MemoryFileSystem final : public FileSystem
    {
    public:
        MemoryFileSystem();
        ~MemoryFileSystem() override;

        FileInterface* getFile (const char* name, const char* mode) override;

        std::map<std::string, std::vector<unsigned char>> files;
    };
}
