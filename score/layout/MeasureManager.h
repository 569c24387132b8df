#pragma once

#include "score/model/Duration.h"
#include <memory>
#include <vector>

namespace pvl
{
    class SongManager;
    class SongFactory;
    class Measure;
    class Beat;
    class Voice;
    class Note;
    class Chord;
    class ScoreText;
    class ScoreTrack;
    class InstrString;

    /** A list of beats as a measure keeps it: not always in start order. */
    using BeatList = std::vector<std::shared_ptr<Beat>>;
    using VoiceList = std::vector<std::shared_ptr<Voice>>;
    using NoteList = std::vector<std::shared_ptr<Note>>;
    using StringList = std::vector<std::shared_ptr<InstrString>>;

    /** The beat with the smallest start (the first of the list among equal starts), or empty. */
    std::shared_ptr<Beat> getEarliestBeat (const BeatList& beats);

    //==============================================================================
    /** The editing service that changes the content of measures consistently.

        It moves voices between beats, adds and removes notes, keeps ties, chords, texts,
        strokes and velocities on the right beat, keeps every measure covered by its voices
        (durations, rest filling, rebalancing of beats that cross a barline), enters notes by
        pitch, and transposes and retunes. Every beat holds one voice, of index 0; the
        operations take a voice index for generality and 0 is the only valid one.

        One measure manager belongs to each song manager, which creates it on first use. It
        keeps no state besides that link, takes no lock (callers hold the document lock) and
        reports a refused edit by a false result or an empty reference.
    */
    class MeasureManager
    {
    public:
        /** The smallest step of the editing rules in ticks: a sixty-fourth in a 3:2 tuplet. */
        static constexpr int minimumTicks = 40;

        /** How far a new end may pass the next voice or the measure end, in ticks. */
        static constexpr int fitTolerance = 10;

        /** Beats that start this close after the previous one are merged. */
        static constexpr int mergeWindow = 40;

        /** Spans shorter than this are dropped when notes are entered by pitch. */
        static constexpr int shortSpanTicks = 60;

        /** The playable fret range of a note when notes are transposed or moved. */
        static constexpr int maxNoteFret = 29;

        /** The playable fret range of a chord diagram when it is transposed. */
        static constexpr int maxChordFret = 24;

        explicit MeasureManager (SongManager& owner);
        virtual ~MeasureManager();

        /** The smallest step as a duration. */
        const Duration& getMinimumDuration() const noexcept            { return minimumDuration; }

        //==============================================================================
        // Voices and beats

        /** Moves the voice into the target beat; the source keeps a fresh empty voice and gives
            its text, chord and stroke to the target when the voice was all it held. */
        void moveVoiceToBeat (const std::shared_ptr<Voice>& voice, const std::shared_ptr<Beat>& target);

        /** Moves the voice to the beat at its start + delta in the same measure, creating that
            beat when none starts there. */
        void shiftVoice (const std::shared_ptr<Voice>& voice, juce::int64 delta);

        /** shiftVoice for each, front to back for a negative delta and back to front otherwise. */
        void shiftVoices (const VoiceList& voices, juce::int64 delta);

        /** Marks the voice empty and detaches its beat when no voice of it is left filled. */
        void clearVoice (Voice& voice);

        /** True when every other voice of the voice's beat is empty (or, when asked, holds no note). */
        bool otherVoicesEmpty (const Voice& voice, bool countRestsAsEmpty) const;

        /** Appends the filled voices of the beats that start at or after the tick, in list order. */
        void collectVoicesFrom (const BeatList& beats, juce::int64 tick, int index, VoiceList& out) const;

        /** The first voice after the given one that holds no note, skipping sounding voices. */
        std::shared_ptr<Voice> nextRestVoice (const BeatList& beats, const Voice& voice) const;

        //==============================================================================
        // Notes

        /** Fits the duration, replaces the note on the same string and stores the note. */
        void addNote (const std::shared_ptr<Beat>& beat, const std::shared_ptr<Note>& note,
                      const Duration& duration, juce::int64 start, int index);

        /** Removes the note on the string from the beat starting exactly at the tick. */
        void removeNoteOnString (Measure* measure, juce::int64 start, int index, int string);

        /** addNote at the beat's own start. */
        void addNoteToBeat (const std::shared_ptr<Beat>& beat, const std::shared_ptr<Note>& note,
                            const Duration& duration, int index);

        /** addNote on the beat starting exactly at the tick; nothing when none starts there. */
        void addNoteAt (Measure* measure, juce::int64 start, const std::shared_ptr<Note>& note,
                        const Duration& duration, int index);

        /** Removes the note from its voice, untying its continuation; with clearIfRest a beat
            left without notes loses its stroke and chord. */
        void removeNote (const std::shared_ptr<Note>& note, bool clearIfRest);

        /** Removes every note of a filled voice. */
        void removeAllNotes (Voice& voice);

        /** Clears stroke, text, chord and notes of the beat. */
        void clearBeat (Beat& beat);

        /** removeAllNotes on the beat's voice. */
        void removeBeatNotes (Beat& beat);

        /** Removes the notes on strings above the count (a track lost strings). */
        void removeNotesAboveString (Measure* measure, int stringCount);

        /** The note of the next beat of the same measure that continues this one, or empty. */
        std::shared_ptr<Note> findTiedContinuation (const Note& note) const;

        /** The note on the string in the beat starting exactly at the tick. */
        std::shared_ptr<Note> getNoteOnString (const Measure* measure, juce::int64 start, int string) const;

        /** The first note on the string in the beat's voice (none when the voice is empty). */
        std::shared_ptr<Note> getBeatNoteOnString (const Beat* beat, int string) const;

        /** The first note on the string in the voice. */
        std::shared_ptr<Note> getVoiceNoteOnString (const Voice* voice, int string) const;

        /** The first note on the string in the beats after the one starting at the tick. */
        std::shared_ptr<Note> findNextNoteOnString (const Measure* measure, juce::int64 start, int index, int string) const;

        /** The same search after the given beat. */
        std::shared_ptr<Note> findNextNoteOnStringAfter (const Measure* measure, const Beat* beat, int index, int string) const;

        /** The open pitch of the note's string in the measure's track plus the fret; the fret
            alone without a string or for a string the track does not have. */
        int getNotePitch (const Measure* measure, const Note& note) const;

        /** Inverts the tie and clears the dead-note flag. */
        void toggleTie (Note& note);

        //==============================================================================
        // Lookups (equal starts go to the beat met first in the list)

        std::shared_ptr<Beat> getLatestBeat (const BeatList& beats) const;
        std::shared_ptr<Beat> getLatestBeatBefore (const BeatList& beats, const Beat* beat) const;
        std::shared_ptr<Beat> getNextBeat (const BeatList& beats, const Beat* beat) const;

        /** The filled voice of the earliest (latest) beat whose voice is filled. */
        std::shared_ptr<Voice> getFirstVoice (const BeatList& beats, int index) const;
        std::shared_ptr<Voice> getLastVoice (const BeatList& beats, int index) const;

        /** The filled voice of the earliest beat after (latest beat before) the given beat. */
        std::shared_ptr<Voice> getNextVoice (const BeatList& beats, const Beat* beat, int index) const;
        std::shared_ptr<Voice> getPreviousVoice (const BeatList& beats, const Beat* beat, int index) const;

        /** The first filled voice, in list order, whose beat's span holds the tick. */
        std::shared_ptr<Voice> getVoiceAtTick (const Measure* measure, juce::int64 tick, int index) const;

        /** Among the beats whose sounding span holds the tick, the one that starts last. */
        std::shared_ptr<Beat> findBeatAtTick (const Measure* measure, juce::int64 tick) const;

        /** The beat's duration when its voice is filled; otherwise the empty duration. */
        Duration getShortestVoiceDuration (const Beat& beat) const;

        /** The beat starting exactly at the tick. */
        std::shared_ptr<Beat> findBeatByStart (const Measure* measure, juce::int64 tick) const;

        /** The first beat starting exactly at the tick, searching the track's measures in order. */
        std::shared_ptr<Beat> findBeatInTrack (const ScoreTrack* track, juce::int64 tick) const;

        /** The beat starting at the tick, created and attached when there is none. */
        std::shared_ptr<Beat> getOrCreateBeat (Measure* measure, juce::int64 tick);

        //==============================================================================
        // Beat attributes and bulk changes

        /** The velocity of the beat starting exactly at the tick; 79 when there is none. */
        int getVelocityAt (const Measure* measure, juce::int64 tick) const;

        /** The start of the first beat (list order) after the tick whose velocity differs. */
        bool findVelocityChange (const Measure* measure, int velocity, juce::int64 tick, juce::int64& outTick) const;

        void setVelocityInRange (int velocity, Measure* measure, juce::int64 from, juce::int64 to);
        void setVelocityInRangeAll (int velocity, const std::vector<std::shared_ptr<Measure>>& measures,
                                    juce::int64 from, juce::int64 to);

        /** Gives the beat starting exactly at the tick a stroke; false when there is none. */
        bool setStroke (Measure* measure, juce::int64 start, int strokeValue, int direction);

        void removeChordAt (Measure* measure, juce::int64 start);
        void setChord (Beat& beat, std::shared_ptr<Chord> chord);
        void removeChord (Beat* beat);

        /** Replaces the text; an empty string leaves the beat without one. */
        void setText (Beat& beat, std::shared_ptr<ScoreText> text);
        void removeText (Beat& beat);

        void shiftBeat (Beat& beat, juce::int64 delta);
        void shiftBeats (const BeatList& beats, juce::int64 delta);

        /** Shifts the beats that start at or after from. */
        void shiftBeatsFrom (const BeatList& beats, juce::int64 from, juce::int64 delta);
        void shiftMeasureBeats (Measure* measure, juce::int64 delta);

        void collectBeatsInRange (const BeatList& beats, juce::int64 from, juce::int64 to, BeatList& out) const;
        void collectBeatsFrom (const BeatList& beats, juce::int64 from, BeatList& out) const;
        void collectNotesOfBeat (const Beat& beat, NoteList& out) const;

        /** Takes the beat out of its measure. */
        void detachBeat (const Beat& beat);
        void attachBeat (const std::shared_ptr<Beat>& beat, Measure& measure);

        /** Detaches every beat of the measure. */
        void detachAllBeats (Measure& measure);

        /** Detaches the beats with from <= start < to. */
        void removeBeatsInRange (Measure& measure, juce::int64 from, juce::int64 to);

        /** Detaches the beats whose voice is empty. */
        void removeEmptyBeats (Measure& measure);

        void sortBeats (Measure& measure);

        //==============================================================================
        // Durations, rest filling and rebalancing

        /** True when the beat's voice can take the new duration, clearing following rests or
            shifting following voices to make room; with keepCurrent a duration that does not
            fit is replaced by the beat's own. The duration itself is not set. */
        bool fitBeatDuration (Measure* measure, const std::shared_ptr<Beat>& beat, int index,
                              Duration& newDuration, bool tryMove, bool keepCurrent);

        /** Sets the duration when it fits and realigns the rest after it; false leaves the beat. */
        bool setBeatDuration (Measure* measure, const std::shared_ptr<Beat>& beat, const Duration& duration,
                              int index, bool tryMove);

        /** setBeatDuration in the beat's own measure without moving; nothing for a detached beat. */
        bool setBeatDurationOf (const std::shared_ptr<Beat>& beat, const Duration& duration, int index);

        /** Fills the measure's gaps, then moves and resizes the rest after the voice. */
        void realignFollowingRest (Measure* measure, Voice& voice);

        /** Creates rests over the span (a remainder below the smallest step stays empty). */
        void fillRests (Measure* measure, juce::int64 start, juce::int64 length, int index);

        /** Fills every gap of the measure with rests. */
        void fillMeasureGaps (Measure* measure, const Measure* previous);

        /** The tick moved forward to a beat-unit boundary within the smallest step, else the tick. */
        juce::int64 snapToBeatUnit (const Measure* measure, juce::int64 tick) const;

        /** Clears every filled voice that starts before the measure or ends after it. */
        void removeVoicesOutOfMeasure (Measure* measure);

        /** Moves every beat outside the measure, or crossing its end, into the right measure. */
        void relocateBeats (Measure* measure, bool allowGrow);

        /** Puts the beat into the measure of the track that holds its start, splitting it into
            tied notes at the measure end; may append measures to the song. */
        void relocateBeat (const std::shared_ptr<Beat>& beat, ScoreTrack* track, bool allowGrow);

        /** Detaches the rests that overlap another filled beat of the measure. Re-barring can
            round a note that straddled a barline up to the smallest step, over a rest that
            follows it; the gap the rest leaves is filled again. */
        void removeOverlappedRests (Measure* measure);

        /** Merges near-simultaneous beats and cuts overlapping ones. */
        void resolveOverlaps (Measure* measure);

        /** Shifts the voices at or after from by move inside the measure, dropping rests pushed
            out of it and filling the freed span with the fill duration (value 0: none); false
            with nothing changed when the voices do not fit. */
        bool shiftVoicesFrom (Measure* measure, juce::int64 from, juce::int64 move, int index, const Duration& fill);

        //==============================================================================
        // Note entry by pitch

        /** Rebuilds the measure around a new note of the pitch; the stored note, or empty when
            it did not survive (too short, or no string). */
        std::shared_ptr<Note> insertNoteByPitch (Measure* measure, int pitch, juce::int64 start,
                                                 juce::int64 length, int index, int velocity);

        /** Gives every note without a string a string and fret; removes notes that find none. */
        void assignStrings (Measure* measure, int index);

        /** True for spans too short to keep. */
        static bool isShortSpan (juce::int64 length) noexcept      { return length < shortSpanTicks; }

        //==============================================================================
        // Transposing, retuning and string moves

        /** The track's strings ordered by open pitch: rising for an upward move, else falling. */
        StringList collectSortedStrings (const ScoreTrack& track, int semitones) const;

        void transposeMeasure (Measure* measure, int semitones, bool keepStrings, bool includeChords);

        /** Moves the notes of each string by its amount (entry n - 1 for string n). */
        void retuneMeasure (Measure* measure, const std::vector<int>& amounts, bool keepStrings, bool includeChords);

        /** Transposes the notes (and chord frets) of one beat; a filter of -1 takes every string. */
        void transposeBeat (Beat& beat, const StringList& sorted, int semitones, bool keepStrings,
                            bool includeChords, int stringFilter);

        /** True when the note was placed; false when it had to be removed. */
        bool transposeNote (const std::shared_ptr<Note>& note, NoteList& notes, const StringList& sorted,
                            int semitones, bool keepStrings, bool mustMove);

        /** The same for one chord-diagram fret; a fret that cannot be placed becomes -1. */
        bool transposeChordFret (Chord& chord, int stringIndex, const StringList& sorted,
                                 int semitones, bool keepStrings, bool mustMove);

        /** True when the note can move by the semitones on its string; unless dryRun it does. */
        bool shiftNoteFret (const Measure* measure, juce::int64 start, int string, int semitones, bool dryRun);

        /** The string the note moves to keeping its pitch (0 when impossible); unless dryRun it moves. */
        int moveNoteToString (const Measure* measure, juce::int64 start, int string, int step, bool dryRun);

        bool raiseNoteSemitone (const Note& note, bool dryRun);
        bool lowerNoteSemitone (const Note& note, bool dryRun);
        int moveNoteStringUp (const Note& note, bool dryRun);
        int moveNoteStringDown (const Note& note, bool dryRun);

    private:
        SongFactory& getFactory() const;
        std::shared_ptr<Beat> createBeatAt (juce::int64 start) const;
        void removeNoteFromVoice (const std::shared_ptr<Note>& note);
        void clearRestBeatMarks (Beat& beat);
        bool isStringAvailable (const StringList& strings, int number) const;

        SongManager& songManager;
        Duration minimumDuration;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeasureManager)
    };
}
