#include "engine/core/File.h"
#include "engine/core/FileStdio.h"
#include "engine/core/FileSystem.h"

namespace kvn
{
    int File_t::open (const char* name, const char* mode)
    {
        close();

        if (FileSystem* fileSystem = FileSystem::getCurrent())
            file.reset (fileSystem->getFile (name, mode));
        else
            file.reset (FileStdio::open (name, mode));

        return isOpened();
    }

    int File_t::close()
    {
        const int wasOpen = isOpened();
        file.reset();
        return wasOpen;
    }

    std::size_t File_t::read (void* ptr, std::size_t size, std::size_t count)
    {
        return file != nullptr ? file->read (ptr, size, count) : 0;
    }

    std::size_t File_t::write (const void* ptr, std::size_t size, std::size_t count)
    {
        return file != nullptr ? file->write (ptr, size, count) : 0;
    }
}
