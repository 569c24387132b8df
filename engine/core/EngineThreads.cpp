#include "engine/core/EngineThreads.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

namespace kvn
{
    EngineThreads::EngineThreads (Sound* sound)
        : soundThread (std::make_unique<SoundThread> (sound))
    {
    }

    EngineThreads::~EngineThreads()
    {
        stopSound();
        stopFileSystem();
    }

    int EngineThreads::runSound()
    {
        if (soundThread->start() == 0)
            Log::fatal ("EngineThreads::runSound(): can't run sound thread\n");

        return 1;
    }

    int EngineThreads::runFileSystem()
    {
        FileSystem* fileSystem = FileSystem::getCurrent();

        if (fileSystemRunning || fileSystem == nullptr || fileSystem->startLoader() == 0)
            Log::fatal ("EngineThreads::runFileSystem(): can't run filesystem thread\n");

        fileSystemRunning = true;
        return 1;
    }

    int EngineThreads::stopSound()
    {
        return soundThread->isRunning() ? soundThread->stop() : 0;
    }

    int EngineThreads::stopFileSystem()
    {
        if (! fileSystemRunning)
            return 0;

        fileSystemRunning = false;

        if (FileSystem* fileSystem = FileSystem::getCurrent())
            return fileSystem->stopLoader();

        return 0;
    }
}
