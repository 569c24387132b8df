#pragma once

#include "score/model/Duration.h"

#include <juce_core/juce_core.h>
#include <array>
#include <functional>
#include <memory>

namespace pvl
{
    class SongDoc;
    class ScoreTrack;
    class Measure;
    class Beat;
    class Note;
    class Voice;
    class InstrString;
    class LayoutBase;
    class MeasureImpl;

    /** The editing position of one song document: the track, measure, beat and string (or, in
        pitch entry, the pitch) that editing commands act on, with the duration and velocity that
        new notes get.

        Every placement resolves a track number and a tick against the document's song, falling
        back to the first track, measure or beat when the wanted one is missing, clamps the
        string, and moves the transport's play position to the caret's measure. While the player
        is busy placements land on the beat being played.

        The caret lock is re-entrant: setPosition, setPositionLocked, followPlayer, refresh and
        moveToTrack hold it for the whole placement. Message thread otherwise; the editor cache
        reads the track under the lock from the transport thread.
    */
    class Caret
    {
    public:
        /** The velocity a new caret gives new notes. */
        static constexpr int defaultVelocity = 79;

        /** Room of the pitch list, and how far above the first string's open pitch it reaches. */
        static constexpr int maxPitches = 127, pitchesAboveTopString = 24;

        /** A caret of the document (not owned) with a quarter duration, on no track yet. */
        explicit Caret (SongDoc& document);
        virtual ~Caret();

        //==============================================================================
        // Placement

        /** Moves the caret to the track with the number (else the song's first score track), the
            measure holding the tick (else the track's first), the beat there (else the measure's
            earliest) and the string (1 when outside the track's strings); stores the velocity. */
        void setPosition (int trackNumber, juce::int64 tick, int string, int velocity);

        /** setPosition with the caret's current velocity. */
        void setPositionLocked (int trackNumber, juce::int64 tick, int string);

        /** Places the caret, on its track and string, at the score tick of the measure under the
            player's play position. */
        void followPlayer();

        /** Resolves the caret's track number, tick and string again against the song. */
        void refresh();

        /** Moves to the track with the number at the same tick and string. */
        void moveToTrack (int trackNumber);

        /** Moves to the tick on the same track and string and announces the change. */
        void setTick (juce::int64 newTick);

        /** Moves to the measure's earliest beat; false for no measure or one of no score track
            of the song. */
        bool moveToMeasure (const std::shared_ptr<Measure>& measure);

        /** Moves to the beat of the measure on the caret's track; a negative string keeps it. */
        void moveToBeat (const std::shared_ptr<Measure>& measure, Beat* beat, int string);

        /** Beat-wise movement; moveRight answers false at the end of the track. On a track shown
            collapsed in the multi-track layout both move measure by measure. */
        void moveLeft();
        bool moveRight();

        /** String-wise movement, or pitch-wise in active pitch entry; both wrap around. */
        void moveUp();
        void moveDown();

        /** The multi-track layout shows the caret's track collapsed. */
        bool isOnCollapsedTrack() const;

        /** The core placement: stores the parts, takes the beat's duration, clamps the string,
            finds the note and moves the transport's play position to the measure. */
        void place (const std::shared_ptr<ScoreTrack>& track, const std::shared_ptr<Measure>& measure, Beat* beat,
                    int string, bool restore);

        /** Finds the note on the caret's string in the beat at the caret's tick. */
        void refreshNote();

        //==============================================================================
        const std::shared_ptr<ScoreTrack>& getTrack() const noexcept    { return track; }
        const std::shared_ptr<Measure>& getMeasure() const noexcept     { return measure; }
        Beat* getBeat() const noexcept                                  { return beat; }
        const std::shared_ptr<Note>& getNote() const noexcept           { return note; }
        int getVoiceIndex() const noexcept                              { return voice; }
        juce::int64 getTick() const noexcept                            { return tick; }
        int getStringNumber() const noexcept                            { return string; }
        int getVelocity() const noexcept                                { return velocity; }

        /** The caret beat voice's velocity (taken over by the caret), else the caret's own. */
        int getBeatVelocity();

        /** Sets the velocity new notes get, under the caret lock. */
        void setVelocity (int newVelocity);

        /** The caret beat's voice is missing, empty-flagged or without notes. */
        bool isRestBeat() const noexcept                                { return restBeat; }

        /** The duration new notes get; the undo records write its fields directly. */
        Duration& getCurrentDuration() noexcept                         { return duration; }
        const Duration& getCurrentDuration() const noexcept             { return duration; }

        /** The caret beat's duration when its voice has notes, else the duration for new notes. */
        Duration getDuration() const;

        /** Sets the duration for new notes and gives it to the caret beat where the measure
            can take it. */
        void setDuration (const Duration& newDuration);

        /** The number of the caret track's string, when that track has a string with this
            number; else 1. */
        int getValidStringNumber() const;

        /** The track's string with the caret's number, or none. */
        std::shared_ptr<InstrString> getString() const;

        /** Set by every placement; the score views clear it when they bring the caret into view. */
        bool isChanged() const noexcept                                 { return changed; }
        void setChanged (bool isNowChanged) noexcept                    { changed = isNowChanged; }

        /** Set by the undo records around a restoring placement; the placement records it. */
        void setRestoring (bool isRestoring) noexcept                   { restoring = isRestoring; }
        bool isPlacedByRestore() const noexcept                         { return placedByRestore; }

        //==============================================================================
        // Pitch entry

        void setPitchMode (bool on);
        bool isPitchMode() const noexcept                               { return pitchMode; }

        /** The player is idle, pitch entry is on and the track is not a drum kit. */
        bool isPitchModeActive() const;

        /** The selectable pitches from 24 above the first string's open pitch down to the last
            string's, highest first, with the clef's default pitch selected; without rebuild
            only the string is chosen again for the selected pitch. */
        void rebuildPitchList (bool rebuild);
        void clearPitchList();

        /** Puts the caret on the string of the beat's note that sounds the selected pitch, else
            on the first of strings 1 to 8 without a note. */
        void selectStringForPitch();

        /** Selects the note's pitch when it is in the list. */
        void selectPitchOfNote (const Note& note);

        /** Selects the pitch whose place on the measure's notation staff lies at y (layout
            coordinates): above the highest pitch the first, below the lowest the last, else the
            natural the walk down the list reaches. Only in active pitch entry. */
        void selectPitchAtY (const LayoutBase& layout, const MeasureImpl& staffMeasure, int y);

        /** The offset of a pitch's head top below the top line of the measure's notation staff,
            for the measure's clef and key signature. */
        static int getPitchOffset (const LayoutBase& layout, const MeasureImpl& staffMeasure, int pitch);

        /** Hands the caret beat's voice and the selected pitch to the note-input handler, which
            removes the note sounding that pitch or adds one. Only in active pitch entry. */
        void toggleNoteAtPitch();

        /** What toggleNoteAtPitch calls: the tablature view installs it. */
        using NoteInputHandler = std::function<void (Voice& voice, int pitch)>;
        void setNoteInputHandler (NoteInputHandler handler)            { noteInputHandler = std::move (handler); }

        int getPitchCount() const noexcept                              { return pitchCount; }
        int getPitch (int index) const noexcept                         { return juce::isPositiveAndBelow (index, pitchCount) ? pitches[(size_t) index] : -1; }
        int getPitchIndex() const noexcept                              { return pitchIndex; }
        int getSelectedPitch() const noexcept                           { return getPitch (pitchIndex); }
        bool isPitchFound() const noexcept                              { return pitchFound; }
        void setPitchIndex (int index);

        //==============================================================================
        /** The note-entry preview of staff entry: the voice a new note would join and the MIDI
            pitch under the pointer; a null voice or a pitch of -1 shows no preview. The voice is
            only compared, never followed. */
        void setEntryPreview (const Voice* voice, int pitch) noexcept  { entryVoice = voice; entryPitch = pitch; }
        void clearEntryPreview() noexcept                               { setEntryPreview (nullptr, -1); }
        const Voice* getEntryVoice() const noexcept                     { return entryVoice; }
        int getEntryPitch() const noexcept                              { return entryPitch; }
        /** The pitch previewed at the voice: the entry pitch when it is the entry voice, else -1. */
        int getEntryPitchAt (const Voice& v) const noexcept             { return &v == entryVoice ? entryPitch : -1; }

        /** Whether the caret is drawn in its blink cycle (true when made); the tablature pane
            flips it while editing and the view draws the caret only while it is set. */
        void setBlinkVisible (bool shouldBeVisible) noexcept            { blinkVisible = shouldBeVisible; }
        bool isBlinkVisible() const noexcept                            { return blinkVisible; }

        /** The caret lock, held around every placement. */
        juce::CriticalSection& getLock() noexcept                       { return lock; }

    private:
        /** The track's measure after (or before) the caret's by header number. */
        std::shared_ptr<Measure> findNeighbourMeasure (bool next) const;

        SongDoc& document;
        std::shared_ptr<ScoreTrack> track;
        std::shared_ptr<Measure> measure;
        Beat* beat = nullptr;
        std::shared_ptr<Note> note;
        Duration duration;
        juce::int64 tick = 0;
        int string = 1;
        int voice = 0;
        int velocity = defaultVelocity;
        bool restBeat = false;
        bool changed = false;
        bool pitchMode = false;
        bool blinkVisible = true;
        int pitchIndex = -1;
        bool pitchFound = false;
        std::array<int, maxPitches> pitches {};
        int pitchCount = 0;
        bool placedByRestore = false;
        bool restoring = false;
        const Voice* entryVoice = nullptr;
        int entryPitch = -1;
        NoteInputHandler noteInputHandler;
        juce::CriticalSection lock;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Caret)
    };
}
