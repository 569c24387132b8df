#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <utility>
#include <vector>

namespace pvl
{
    class SongFactory;
    class MeasureHeader;
    class Measure;
    class TrackSegment;

    /** A slice of a song: a run of measure headers and, for some or all score tracks, the
        measures of those headers. It is how measures travel: the measure selection, the
        clipboard content and the before and after states of measure undo records.

        A view segment shares the song's headers and measures (changing it changes the song); a
        detached segment owns copies, with one measure per header in every track segment, each
        measure on the header at its position. Always held by a shared reference.
    */
    struct SongSegment
    {
        using HeaderList = std::vector<std::shared_ptr<MeasureHeader>>;
        using MeasureList = std::vector<std::shared_ptr<Measure>>;

        SongSegment() = default;

        /** Adds a song measure (ignored without a header or a track, or when already held). */
        void addMeasure (const std::shared_ptr<Measure>& measure);

        /** addMeasure for each, then sorts headers and measures by number. */
        void addMeasures (const MeasureList& measures);

        /** Adds the measures of every score track of the song that the segment lacks. */
        void completeTracks();

        /** A new view segment with the measures numbered first to last. */
        std::shared_ptr<SongSegment> subSegment (int first, int last) const;

        /** A detached deep copy made with the factory. */
        std::shared_ptr<SongSegment> copyMeasureHeaders (SongFactory& factory) const;

        /** Appends every measure, track segment by track segment. */
        void collectMeasures (MeasureList& out) const;

        /** (smaller, larger) of the first and last header numbers; (0, 0) when empty. */
        std::pair<int, int> getNumberRange() const;

        /** True when every score track of the first header's song has a track segment. */
        bool coversAllTracks() const;

        /** The track segment of the track number, or empty. */
        std::shared_ptr<TrackSegment> findTrackSegment (int trackNumber) const;

        /** Sorts headers by number. */
        static void sortMeasureHeaders (HeaderList& headers);

        HeaderList headers;
        std::vector<std::shared_ptr<TrackSegment>> trackSegments;

    private:
        void sortAll();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongSegment)
    };
}
