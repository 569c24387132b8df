#pragma once

#include "engine/core/Thread.h"

namespace kvn
{
    class EngineFileSystem;

    /** The engine's file-system thread: runs the background loader step after step until it
        is stopped. Each step sleeps at most a millisecond (plus the "filesystem_delay"
        throttle) when idle, so a stop is answered promptly.
    */
    class FileSystemThread : public Thread_t
    {
    public:
        explicit FileSystemThread (EngineFileSystem& fileSystem) : owner (fileSystem) {}
        ~FileSystemThread() override                { stop(); }

    protected:
        int process() override;

    private:
        EngineFileSystem& owner;
    };
}
