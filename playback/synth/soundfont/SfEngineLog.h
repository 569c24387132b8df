#pragma once

#include <cstdint>

namespace pvl
{
    /** The SoundFont engine's log call. It records nothing: the engine's warnings reach no user
        and no file; the plug-in layer above turns failures into texts of its own. Returns −1. */
    int sfEngineLog (int level, const char* format, ...) noexcept;

    /** Milliseconds since 1 January 1970, truncated to 32 bits. */
    uint32_t sfClockMs() noexcept;
}
