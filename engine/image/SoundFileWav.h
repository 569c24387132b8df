#pragma once

#include "engine/image/SoundFile.h"

#include "engine/core/File.h"

#include <memory>

namespace kvn
{
    /** RIFF WAVE files of 16-bit PCM. */
    class SoundFileWav : public SoundFile
    {
    public:
        SoundFileWav() = default;
        ~SoundFileWav() override;

        /** Opens name and finds its format and data chunks; the file stays open on success. */
        int load (const char* name);

        std::uint64_t getSize() const override     { return data_size; }
        int getChannels() const override           { return channels; }
        int getFreq() const override               { return (int) sample_rate; }
        void seek (float seconds) override;
        float tell() override;
        std::size_t read (void* buffer, std::size_t count) override;

        std::uint64_t getDataOffset() const noexcept   { return data_offset; }

    private:
        int fail();

        std::unique_ptr<File_t> file;
        std::uint16_t format_tag = 0;
        std::uint16_t channels = 0;
        std::uint32_t sample_rate = 0;
        std::uint32_t byte_rate = 0;
        std::uint16_t block_align = 0;
        std::uint16_t bits_per_sample = 0;
        std::uint64_t data_size = 0;
        std::uint64_t data_offset = 0;
    };
}
