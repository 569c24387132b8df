#pragma once

#include <atomic>

namespace pvl
{
    /** Raised while a synthesizer node is being made (or a song opened): no plug-in graph or
        channel graph renders while it is above 0. Changed by atomic increment and decrement
        only; the audio thread reads it once per block. */
    extern std::atomic<int> graphBuildCounter;

    /** Raises the counter for its lifetime. */
    struct GraphBuildScope
    {
        GraphBuildScope() noexcept      { ++graphBuildCounter; }
        ~GraphBuildScope() noexcept     { --graphBuildCounter; }

        GraphBuildScope (const GraphBuildScope&) = delete;
        GraphBuildScope& operator= (const GraphBuildScope&) = delete;
    };
}
