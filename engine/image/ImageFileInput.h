#pragma once

#include "engine/core/File.h"

#include <cstddef>
#include <cstdint>

namespace kvn
{
    class Image;

    /** The checked input of the image and sound readers: every read must deliver all its bytes,
        sizes are held against a cap and the bytes left, and the first failure is reported once
        as "<owner>(): <text>" with the file's name. The file is closed when this goes away.
    */
    class ImageFileInput
    {
    public:
        /** owner is the reporting operation, such as "ImageFileTGA::load". */
        ImageFileInput (const char* owner, const char* name);

        /** Opens the file for reading; reports "can't open" on failure. */
        bool open();

        File_t& getFile() noexcept              { return file; }
        const char* getName() const noexcept    { return name; }

        /** Reads exactly size bytes, else reports a short file. */
        bool read (void* dest, std::size_t size);

        /** Reads up to size bytes; returns how many came. */
        std::size_t readSome (void* dest, std::size_t size);

        bool readU8 (std::uint32_t& value);
        bool readU16 (std::uint32_t& value);
        bool readU32 (std::uint32_t& value);
        bool readU16Big (std::uint32_t& value);
        bool readU32Big (std::uint32_t& value);

        /** -1 at the end. */
        int getByte();

        bool skip (std::int64_t bytes);
        bool seek (std::int64_t position);
        std::int64_t tell();
        std::int64_t bytesLeft();

        /** Holds a buffer size against the level limit and the cap, and, when the data is stored
            plainly, against the bytes left; reports "bad size" otherwise. */
        bool checkSize (unsigned __int128 bytes, bool plain, int width, int height);

        /** Reports "<owner>(): <text>" with the file name as the last value; returns false. */
        bool fail (const char* text);
        bool failShort()                        { return fail ("can't read \"%s\" file"); }

        /** Largest pixel buffer a reader allocates. */
        static constexpr std::uint64_t maxBytes = (std::uint64_t) 1 << 30;

        bool hasFailed() const noexcept         { return failed; }

    private:
        const char* owner;
        const char* name;
        File_t file;
        bool failed = false;
    };
}
