#pragma once

#include "engine/core/File.h"

#include <cstdint>

namespace kvn
{
    /** A file stream whose bytes are stored XORed with a fixed key byte; the script compiler
        keeps its compiled-script cache in such files. The caller's bytes are never changed.
    */
    class CacheFile : public File_t
    {
    public:
        /** The key every stored byte is XORed with. */
        static constexpr std::uint8_t key = 0xA7;

        CacheFile() = default;

        std::size_t read (void* ptr, std::size_t size, std::size_t count) override;
        std::size_t write (const void* ptr, std::size_t size, std::size_t count) override;
    };
}
