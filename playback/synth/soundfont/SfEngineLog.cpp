#include "playback/synth/soundfont/SfEngineLog.h"

#include <chrono>

namespace pvl
{
    int sfEngineLog (int, const char*, ...) noexcept
    {
        return -1;
    }

    uint32_t sfClockMs() noexcept
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return (uint32_t) std::chrono::duration_cast<std::chrono::milliseconds> (now).count();
    }
}
