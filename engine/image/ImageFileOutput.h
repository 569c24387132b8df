#pragma once

#include "engine/core/File.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kvn
{
    /** The checked output of the image writers. The bytes go to a sibling temporary file that
        replaces the target only when every write, the flush and the close succeeded, so a failed
        save never leaves a truncated file in place of the old one.
    */
    class ImageFileOutput
    {
    public:
        /** owner is the reporting operation, such as "ImageFileTGA::save". */
        ImageFileOutput (const char* owner, const char* name);

        /** Removes the temporary file unless commit() succeeded. */
        ~ImageFileOutput();

        /** Creates the temporary file; reports "can't create" on failure. */
        bool create();

        bool write (const void* data, std::size_t size);
        bool writeU8 (std::uint32_t value);
        bool writeU16 (std::uint32_t value);
        bool writeU32 (std::uint32_t value);
        bool writeU16Big (std::uint32_t value);
        bool writeU32Big (std::uint32_t value);

        /** Flushes, closes and moves the file into place; reports and returns false on failure. */
        bool commit();

        /** Marks the output failed (reported by the caller). */
        void abandon() noexcept                 { failed = true; }
        bool hasFailed() const noexcept         { return failed; }

        File_t& getFile() noexcept              { return file; }

    private:
        bool failWrite();

        const char* owner;
        std::string name, temporary;
        File_t file;
        bool failed = false, committed = false, created = false;
    };
}
