#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class Song;
}

namespace pvl::test
{
    /** A text that describes every header, marker, track, measure, beat and note of the song's
        score part, with the numbers and ticks written out: two songs with equal texts hold the
        same score. */
    juce::String fingerprint (const Song& song);
}
