#include "engine/fs/FileSystemThread.h"
#include "engine/fs/EngineFileSystem.h"

namespace kvn
{
    int FileSystemThread::process()
    {
        while (isRunning())
            owner.processQueue();

        return 0;
    }
}
