#include "engine/core/SoundThread.h"
#include "engine/core/Sound.h"

namespace kvn
{
    int SoundThread::process()
    {
        while (isRunning())
        {
            if (owner != nullptr)
                owner->update();
            else
                waitForSignal();
        }

        return 0;
    }
}
