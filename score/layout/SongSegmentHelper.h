#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

namespace pvl
{
    class SongManager;
    class Song;
    class ScoreTrack;
    class Measure;
    struct SongSegment;

    /** Cuts segments out of a song, repeats them, and puts them back, either as new measures
        or over existing ones. Undo records and the clipboard make one for each use. */
    class SongSegmentHelper
    {
    public:
        explicit SongSegmentHelper (std::shared_ptr<SongManager> songManager);
        virtual ~SongSegmentHelper();

        /** A detached copy of the measures first..last of one track, or of every score track
            when no track is given. */
        std::shared_ptr<SongSegment> createSegment (Song* song, int first, int last, const ScoreTrack* track);

        /** A detached segment holding the segment's measures the given number of times in a row. */
        std::shared_ptr<SongSegment> repeatSegment (const SongSegment& segment, int times);

        /** Inserts the segment's measures as new measures before the number, moved by the tick
            offset; tracks the segment lacks get empty measures. The segment gives its measures
            to the song. With a target above 0, a one-track segment goes to that track. */
        void insertSegment (Song* song, SongSegment& segment, int number, juce::int64 offset, int targetTrack);

        /** Writes the segment, moved by the tick offset, over the song's measures at its headers'
            starts. Header data are replaced only for a paste into every track (target 0) or
            into a one-track song. */
        void pasteSegment (Song* song, SongSegment& segment, juce::int64 offset, int targetTrack);

        /** Orders the range and limits it to the song's measures. */
        void clampNumberRange (const Song* song, int& first, int& last) const;

        /** Appends new measures with the clef and key; they stand on a placeholder header until
            they are given their own. */
        void createMeasures (int count, int clef, int key, std::vector<std::shared_ptr<Measure>>& out) const;

        /** Links each measure to the track at the position of its header number, dropping notes
            on strings the track does not have. */
        void insertMeasures (ScoreTrack& track, const std::vector<std::shared_ptr<Measure>>& measures);

        //==============================================================================
        // The names other parts of the program know these operations by

        std::shared_ptr<SongSegment> copyRange (Song* song, int first, int last, const ScoreTrack* track)
        {
            return createSegment (song, first, last, track);
        }

        void pasteOver (Song* song, SongSegment& segment, juce::int64 offset, int targetTrack)
        {
            pasteSegment (song, segment, offset, targetTrack);
        }

    private:
        std::shared_ptr<SongManager> songManager;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongSegmentHelper)
    };
}
