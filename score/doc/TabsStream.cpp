#include "score/doc/TabsStream.h"

#include <cmath>

namespace pvl
{
    TabsStream::TabsStream() = default;
    TabsStream::~TabsStream() = default;

    FileFormat TabsStream::getNativeFormat()
    {
        return { "Quendra Sarn song", "song", true };
    }

    int TabsStream::versionToNumber (const juce::String& text)
    {
        const auto value = (float) text.getDoubleValue();
        const auto scaled = value * 100.0f;

        // Only numbers that can become an int are converted; anything else is no version.
        if (! std::isfinite (scaled) || std::abs (scaled) > 1.0e9f)
            return 0;

        return (int) std::nearbyint (scaled);
    }
}
