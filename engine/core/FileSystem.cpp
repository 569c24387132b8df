#include "engine/core/FileSystem.h"
#include "engine/core/FileStdio.h"

#include <atomic>

namespace kvn
{
    namespace
    {
        std::atomic<FileSystem*> currentFileSystem { nullptr };
    }

    FileInterface* FileSystem::getFile (const char* name, const char* mode)
    {
        return FileStdio::open (name, mode);
    }

    FileSystem* FileSystem::getCurrent() noexcept
    {
        return currentFileSystem.load();
    }

    void FileSystem::setCurrent (FileSystem* fileSystem) noexcept
    {
        currentFileSystem = fileSystem;
    }
}
