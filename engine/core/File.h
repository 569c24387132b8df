#pragma once

#include "engine/core/FileInterface.h"
#include "engine/core/Stream.h"

#include <memory>

namespace kvn
{
    /** A stream on a file of the engine's file system (or on a disk file before the engine has
        installed one). Destroying it closes the file.
    */
    class File_t : public Stream_t
    {
    public:
        File_t() = default;
        ~File_t() override = default;

        File_t (const File_t&) = delete;
        File_t& operator= (const File_t&) = delete;

        /** Takes the other's opened file (closing the one held); the other becomes closed. */
        File_t& operator= (File_t&& other) noexcept
        {
            if (this != &other)
                file = std::move (other.file);

            return *this;
        }

        /** Opens name with a file mode such as "rb" or "wb", closing any file held before;
            returns 1 when a file was obtained. */
        int open (const char* name, const char* mode);

        /** Closes the file; returns 1 when one was open. */
        int close();

        int isOpened() override             { return file != nullptr ? 1 : 0; }
        std::size_t read (void* ptr, std::size_t size, std::size_t count) override;
        std::size_t write (const void* ptr, std::size_t size, std::size_t count) override;

        /** The opened file, or null. */
        FileInterface* getFile() const noexcept     { return file.get(); }

    private:
        std::unique_ptr<FileInterface> file;
    };
}
