#pragma once

#include <atomic>

namespace pvl
{
    /** The process-wide octave number of middle C used when note names are built (3 or 4). Set at
        start-up from the settings; the transport and the preferences read it. Belongs to the
        timeline and transport subsystem (editor/), which takes it over. */
    inline std::atomic<int> middleCOctave { 4 };
}
