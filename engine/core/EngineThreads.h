#pragma once

#include "engine/core/SoundThread.h"
#include "engine/core/SpinLock.h"

#include <memory>

namespace kvn
{
    class Sound;

    /** The engine's long-running threads besides the CPU workers: the sound thread, which
        keeps the sound object updating, and the file-system thread, which runs the current
        file system's background loader (started and stopped through kvn::FileSystem, which
        keeps the lock of its own tables). Also the sound lock shared with the sound code.

        Threads are stopped cooperatively (flag, wake, join), never killed: a killed thread
        could leave a lock held or a table half-updated.
    */
    class EngineThreads
    {
    public:
        /** Creates the threads, not started; sound may be null. */
        explicit EngineThreads (Sound* sound);

        /** Stops both threads. */
        virtual ~EngineThreads();

        EngineThreads (const EngineThreads&) = delete;
        EngineThreads& operator= (const EngineThreads&) = delete;

        /** Start a thread; a thread that cannot start (or already runs) is fatal. Return 1. */
        int runSound();
        int runFileSystem();

        /** Stop a thread; 0 when it was not running, else 1. */
        int stopSound();
        int stopFileSystem();

        /** The lock of the data the sound thread shares with the engine thread. */
        SpinLock& getSoundLock() noexcept       { return soundLock; }

    private:
        SpinLock soundLock;
        std::unique_ptr<SoundThread> soundThread;
        bool fileSystemRunning = false;
    };
}
