#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** One entry of a song's playback map: one playing of one measure, placed in ticks along the
        played order (or, in the written map, at the measure's own score ticks) and in seconds.

        Entries are plain values: the song hands out copies, so a caller on another thread never
        holds a reference into a map that a rebuild may replace.
    */
    struct PlayedMeasure
    {
        int index = 0;                  ///< played map: position in playing order; written map: measure number - 1
        int headerIndex = 0;            ///< index of the measure header in the song's header list
        int measureNumber = 0;          ///< number of the measure header
        juce::int64 startTick = 0;      ///< played map: continuous played tick; written map: the header's start tick
        juce::int64 lengthTicks = 0;    ///< the measure's length in ticks
        double startSeconds = 0.0;      ///< seconds from the start of the playing order
        double lengthSeconds = 0.0;     ///< the measure's length in seconds at its tempo

        /** The first tick after the measure. */
        juce::int64 getEndTick() const noexcept     { return startTick + lengthTicks; }

        /** The time at which the measure ends. */
        double getEndSeconds() const noexcept       { return startSeconds + lengthSeconds; }

        bool operator== (const PlayedMeasure&) const = default;
    };
}
