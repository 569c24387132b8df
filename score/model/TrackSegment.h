#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

namespace pvl
{
    class SongFactory;
    class Measure;
    class MeasureHeader;

    /** A detached run of one track's measures, used when bars are copied (clipboard, undo). */
    class TrackSegment
    {
    public:
        /** A segment of the given track referencing (not copying) the measures. */
        TrackSegment (int trackNumber, std::vector<std::shared_ptr<Measure>> measures);
        virtual ~TrackSegment();

        int getTrackNumber() const noexcept                                     { return trackNumber; }
        const std::vector<std::shared_ptr<Measure>>& getMeasures() const noexcept { return measures; }
        std::vector<std::shared_ptr<Measure>>& getMeasures() noexcept           { return measures; }

        /** A new segment of the same track whose i-th measure is a clone of this one's i-th
            measure on the i-th header of the list; measures beyond the list are left out. */
        std::unique_ptr<TrackSegment> clone (SongFactory& factory,
                                             const std::vector<std::shared_ptr<MeasureHeader>>& headers) const;

    private:
        int trackNumber = 0;
        std::vector<std::shared_ptr<Measure>> measures;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackSegment)
    };
}
