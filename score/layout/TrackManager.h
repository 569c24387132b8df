#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

namespace pvl
{
    class SongManager;
    class MeasureManager;
    class ScoreTrack;
    class Measure;
    class MeasureHeader;
    class InstrString;

    /** The editing service for the measures and states of one score track.

        It finds a track's measures, adds, inserts, replaces and removes single measures,
        repairs a track after its headers moved, changes clefs, keys, strings and tuning,
        transposes, mutes and soloes, moves a track's beats across barlines and finds how far
        a dynamic reaches. Beat-level work is handed to the measure manager; this class only
        decides which measures take part.

        One track manager belongs to each song manager, which creates it on first use. It holds
        nothing but that link and takes no lock (callers hold the document lock).
    */
    class TrackManager
    {
    public:
        using MeasureList = std::vector<std::shared_ptr<Measure>>;

        explicit TrackManager (SongManager& owner);
        virtual ~TrackManager();

        //==============================================================================
        // Lookups

        /** The last measure of the track's list. */
        std::shared_ptr<Measure> getLastMeasure (const ScoreTrack& track) const;

        /** The first measure whose header has the number. */
        std::shared_ptr<Measure> findMeasure (const ScoreTrack& track, int number) const;

        /** The track's measure before (after) the given one, by header number. */
        std::shared_ptr<Measure> getPreviousMeasure (const Measure& measure) const;
        std::shared_ptr<Measure> getNextMeasure (const Measure& measure) const;

        /** Both neighbours of the measure (either may be empty). */
        void getNeighbourMeasures (const Measure* measure, std::shared_ptr<Measure>& previous,
                                   std::shared_ptr<Measure>& next) const;

        bool isFirstMeasure (const Measure& measure) const;
        bool isLastMeasure (const Measure& measure) const;

        /** Appends the measures whose header starts at or after the tick, in list order. */
        void collectMeasuresFrom (MeasureList& out, const ScoreTrack& track, juce::int64 tick) const;

        //==============================================================================
        // Measures of one track

        /** Appends a new measure for the header, with the clef and key of the track's last one. */
        std::shared_ptr<Measure> appendMeasureTo (ScoreTrack& track, const std::shared_ptr<MeasureHeader>& header);

        /** The same with clef and key from the template when one is given. */
        std::shared_ptr<Measure> appendMeasureWith (ScoreTrack& track, const std::shared_ptr<MeasureHeader>& header,
                                                    const Measure* templateMeasure);

        /** Appends the measure to the track. */
        void addMeasure (ScoreTrack& track, const std::shared_ptr<Measure>& measure);

        /** Creates the track's measure for a header just inserted into the song (the following
            headers already renumbered). */
        std::shared_ptr<Measure> insertMeasureInto (ScoreTrack& track, const std::shared_ptr<MeasureHeader>& header);

        /** Inserts the measure at the position (appending outside the list). */
        void insertMeasureAt (ScoreTrack& track, int position, const std::shared_ptr<Measure>& measure);

        /** Copies the measure into the track's measure that holds its header's start; answers
            that measure (empty, and nothing copied, when there is none). */
        std::shared_ptr<Measure> replaceMeasure (ScoreTrack& track, const Measure& measure);

        /** Removes the track's measure that holds the tick. */
        void removeMeasureAtTick (ScoreTrack& track, juce::int64 tick);

        /** Removes the measure from its track. */
        void removeMeasureFromTrack (const Measure& measure);

        /** Moves every beat that lies outside its measure, from the measures starting at the
            tick on, into the measure that holds it, appending measures when needed. */
        void fixMeasuresFrom (ScoreTrack& track, juce::int64 tick);

        /** Whether fixMeasuresFrom from the track's first measure would do nothing but move
            beats into other measures (and append measures for beats beyond the end), were the
            song's headers to start at the given ticks, whose last entry is where the last
            header would end, with appended measures of appendLength ticks. That is so when the
            track holds one measure per header and every beat is held by the measure it names,
            lies whole inside the measure its start falls in, and starts no earlier than the
            end of the beat before it there and at least the merge window after its start.
            Raises measureCount to the number of headers the song would then have. */
        bool refitMovesBeatsOnly (const ScoreTrack& track, const std::vector<juce::int64>& headerStarts,
                                  juce::int64 appendLength, int& measureCount) const;

        /** Sorts the beats of every measure not known to be sorted. */
        void sortMeasureBeats (ScoreTrack& track);

        /** Adds delta to the start of every beat of the measure. */
        void shiftBeatsOf (Measure* measure, juce::int64 delta);

        //==============================================================================
        // Clef, key, strings and pitch

        void setKeySignature (Measure& measure, int key);

        /** Replaces the strings, first removing notes on strings the new list lacks. */
        void setStrings (ScoreTrack& track, const std::vector<std::shared_ptr<InstrString>>& strings);

        /** Removes the notes on strings above the count in every measure. */
        void pruneStrings (ScoreTrack& track, int stringCount);

        void retuneTrack (ScoreTrack& track, const std::vector<int>& shifts, bool keepStrings, bool includeChords);
        void transposeTrack (ScoreTrack& track, int semitones, bool keepStrings, bool includeChords);

        /** Sets name, instrument, transposition offset and colour, in that order. */
        void setTrackProperties (ScoreTrack& track, const juce::String& name, int instrument, int offset, juce::uint32 colour);

        //==============================================================================
        // Track states

        /** Sets solo; a soloed track is not muted. */
        void setSolo (ScoreTrack* track, bool on);

        /** Sets mute; a muted track is not soloed. */
        void setMute (ScoreTrack* track, bool on);

        //==============================================================================
        // Beats across measures

        /** From the measures starting at the from tick on, opens (positive delta) or closes
            (negative delta) a span at the at tick and moves the beats over barlines. */
        void moveBeats (ScoreTrack& track, juce::int64 fromTick, juce::int64 atTick, juce::int64 delta);

        /** The tick where the run of beats sharing the dynamic of the beat at the tick ends;
            collects the measures the run touches. */
        juce::int64 findDynamicsRunEnd (const ScoreTrack& track, juce::int64 tick, MeasureList& out) const;

        //==============================================================================
        // The names other parts of the program know these operations by

        void refitMeasuresFrom (ScoreTrack& track, juce::int64 tick)                 { fixMeasuresFrom (track, tick); }
        std::shared_ptr<Measure> replaceMeasureAt (ScoreTrack& track, const Measure& measure) { return replaceMeasure (track, measure); }

        /** setTrackProperties with the colour before the offset. */
        void setTrackInfo (ScoreTrack& track, const juce::String& name, int instrument, juce::uint32 colour, int offset)
        {
            setTrackProperties (track, name, instrument, offset, colour);
        }

    private:
        MeasureManager& getMeasureManager() const;
        void settleMeasuresFrom (ScoreTrack& track, juce::int64 tick);

        SongManager& songManager;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackManager)
    };
}
