#pragma once

#include <juce_core/juce_core.h>

#include <cstring>

namespace plat
{
    /** The system's text for an errno value. */
    inline juce::String describeSystemError (int error)
    {
        char buffer[256] = {};
        // The GNU strerror_r answers a pointer that may or may not be the buffer.
        return juce::String (strerror_r (error, buffer, sizeof (buffer)));
    }
}
