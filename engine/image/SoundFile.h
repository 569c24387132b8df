#pragma once

#include <cstddef>
#include <cstdint>

namespace kvn
{
    /** A sound file read as a stream of sample data. load() picks the reader by extension
        (".wav" and ".WAV" only).
    */
    class SoundFile
    {
    public:
        virtual ~SoundFile() = default;

        /** The opened sound, or null (reported) when the name or the file is refused. */
        static SoundFile* load (const char* name);

        /** Bytes of sample data. */
        virtual std::uint64_t getSize() const = 0;
        virtual int getChannels() const = 0;
        virtual int getFreq() const = 0;

        /** Positions the stream at a time in seconds. */
        virtual void seek (float seconds) = 0;
        virtual float tell() = 0;

        /** Reads up to count bytes of what remains; returns how many were asked of the file. */
        virtual std::size_t read (void* buffer, std::size_t count) = 0;
    };
}
