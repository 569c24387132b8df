#include "engine/image/SoundFileWav.h"
#include <algorithm>

#include "engine/core/Log.h"

#include <cmath>
#include <vector>

namespace kvn
{
    namespace
    {
        constexpr std::uint32_t wavId (char a, char b, char c, char d) noexcept
        {
            return (std::uint32_t) (unsigned char) a | (std::uint32_t) (unsigned char) b << 8
                   | (std::uint32_t) (unsigned char) c << 16 | (std::uint32_t) (unsigned char) d << 24;
        }

        bool readWavWord (File_t& file, std::uint32_t& value)
        {
            unsigned char b[4];
            if (file.read (b, 1, 4) != 4)
                return false;
            value = (std::uint32_t) b[0] | (std::uint32_t) b[1] << 8 | (std::uint32_t) b[2] << 16 | (std::uint32_t) b[3] << 24;
            return true;
        }

        bool readWavShort (File_t& file, std::uint16_t& value)
        {
            unsigned char b[2];
            if (file.read (b, 1, 2) != 2)
                return false;
            value = (std::uint16_t) (b[0] | b[1] << 8);
            return true;
        }
    }

    SoundFileWav::~SoundFileWav() = default;

    int SoundFileWav::fail()
    {
        file.reset();
        return 0;
    }

    int SoundFileWav::load (const char* name)
    {
        file = std::make_unique<File_t>();
        if (! file->open (name, "rb"))
        {
            Log::error ("SoundFileWav::load(): can't open \"%s\" file\n", name);
            return fail();
        }
        FileInterface* f = file->getFile();

        std::uint32_t id = 0, size = 0, form = 0;
        if (! readWavWord (*file, id) || id != wavId ('R', 'I', 'F', 'F'))
        {
            Log::error ("SoundFileWav::load(): wrong main chunk 0x%x\n", id);
            return fail();
        }
        if (! readWavWord (*file, size) || ! readWavWord (*file, form) || form != wavId ('W', 'A', 'V', 'E'))
        {
            Log::error ("SoundFileWav::load(): unknown file format 0x%x\n", form);
            return fail();
        }

        const std::int64_t fileSize = f->getSize();
        for (;;)
        {
            std::uint32_t chunk, length;
            if (! readWavWord (*file, chunk) || ! readWavWord (*file, length))
                break;
            const std::int64_t position = f->tell();

            if (chunk == wavId ('f', 'm', 't', ' '))
            {
                if (! readWavShort (*file, format_tag) || ! readWavShort (*file, channels)
                    || ! readWavWord (*file, sample_rate) || ! readWavWord (*file, byte_rate)
                    || ! readWavShort (*file, block_align) || ! readWavShort (*file, bits_per_sample))
                    break;
            }
            else if (chunk == wavId ('d', 'a', 't', 'a'))
            {
                data_size = length;
                data_offset = (std::uint64_t) position;
                if (channels == 0)
                {
                    Log::error ("SoundFileWav::load(): can't find format chunk\n");
                    return fail();
                }
                if (format_tag != 1)
                {
                    Log::error ("SoundFileWav::load(): can`t open compressed waveform data\n");
                    return fail();
                }
                if (bits_per_sample != 16)
                {
                    Log::error ("SoundFileWav::load(): can't open not 16 bits per sample format\n");
                    return fail();
                }
                if (data_size == 0 || data_offset == 0 || sample_rate == 0)
                    break;
                return 1;
            }

            // Every chunk moves the walk on; one that points past the end ends it.
            const std::int64_t next = position + (std::int64_t) length;
            if (next <= position - 8 || next > fileSize || ! f->seekSet (next))
                break;
        }

        Log::error ("SoundFileWav::load(): can't find data chunk\n");
        return fail();
    }

    void SoundFileWav::seek (float seconds)
    {
        if (file == nullptr || channels == 0)
            return;
        const double bytes = (double) seconds * (double) sample_rate * (double) channels * 2.0;
        std::uint64_t offset = bytes > 0.0 ? (std::uint64_t) bytes : 0;
        const std::uint64_t frame = 2u * channels;
        offset -= offset % frame;
        file->getFile()->seekSet ((std::int64_t) (data_offset + offset));
    }

    float SoundFileWav::tell()
    {
        if (file == nullptr || channels == 0 || sample_rate == 0)
            return 0.0f;
        const std::int64_t position = file->getFile()->tell();
        return (float) ((double) (position - (std::int64_t) data_offset) / ((double) channels * (double) sample_rate * 2.0));
    }

    std::size_t SoundFileWav::read (void* buffer, std::size_t count)
    {
        if (file == nullptr)
            return 0;
        const std::int64_t position = file->getFile()->tell();
        const std::int64_t left = (std::int64_t) (data_offset + data_size) - position;
        if (left <= 0)
            return 0;
        count = std::min<std::size_t> (count, (std::size_t) left);
        if (file->read (buffer, 1, count) != count)
            Log::error ("SoundFileWav::read(): can't read %d bytes from \"%s\" file\n", (int) count, file->getFile()->getName());
        return count;
    }
}
