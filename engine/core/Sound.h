#pragma once

namespace kvn
{
    /** The engine's sound object as the sound thread sees it: one update step per call. The
        sound subsystem provides the real object; its code takes the sound lock of
        kvn::EngineThreads around the data it shares with the engine thread. A step must not
        block for long: the sound thread checks its stop flag between steps.
    */
    class Sound
    {
    public:
        virtual ~Sound() = default;

        /** One update step. */
        virtual void update() = 0;
    };
}
