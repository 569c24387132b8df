#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace pvl
{
    class SongManager;
    class Measure;
    class Beat;

    /** Operations that the importers of other song formats share when they build measures
        from beats placed by start tick. */
    class ioUtils
    {
    public:
        /** The beat of the list that starts at the tick; otherwise a new beat from the song
            factory with that start, appended to the list. */
        static std::shared_ptr<Beat> findOrAddBeat (SongManager& songManager, std::vector<std::shared_ptr<Beat>>& beats,
                                                    juce::int64 tick);

        /** Sorts the beats by start, gives each the duration that reaches the next one's start
            (the last one: the measure's end), nearest note value from a sixty-fourth triplet
            with dots and triplets allowed, and appends them to the measure in that order. */
        static void finishMeasureBeats (SongManager& songManager, Measure& measure, std::vector<std::shared_ptr<Beat>>& beats);

    private:
        ioUtils() = delete;
    };
}
