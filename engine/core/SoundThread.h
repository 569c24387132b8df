#pragma once

#include "engine/core/Thread.h"

namespace kvn
{
    class Sound;

    /** The engine's sound thread: runs the sound object's update step until stopped (without
        a sound object it only waits for the stop). */
    class SoundThread : public Thread_t
    {
    public:
        explicit SoundThread (Sound* sound) : owner (sound) {}
        ~SoundThread() override                     { stop(); }

    protected:
        int process() override;

    private:
        Sound* owner;
    };
}
