#pragma once

#include <atomic>

namespace pvl
{
    /** The process-wide encoding quality of imported audio (0 to 10). Set at start-up from the
        settings; the backing-audio import reads it. Belongs to the backing-audio subsystem
        (playback/), which takes it over. */
    inline std::atomic<int> importEncodingQuality { 4 };
}
