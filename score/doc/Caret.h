#pragma once

#include "score/model/Duration.h"

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongDoc;
    class ScoreTrack;
    class Measure;
    class Beat;
    class Note;
    class Voice;

    /** The editing position of one song document: the track, measure, beat and string that
        editing commands act on, with the duration and velocity that new notes get.

        This is the caret's placement core: it resolves a track number and a tick against the
        document's song, falling back to the first track, measure or beat when the wanted one is
        missing, and clamps the string. Message thread; placements take the caret's own lock.
    */
    class Caret
    {
    public:
        /** The velocity a new caret gives new notes. */
        static constexpr int defaultVelocity = 79;

        /** A caret of the document (not owned) with a quarter duration, on no track yet. */
        explicit Caret (SongDoc& document);
        virtual ~Caret();

        //==============================================================================
        /** Moves the caret to the track with the number (else the song's first score track), the
            measure holding the tick (else the track's first), the beat there (else the measure's
            first) and the string (clamped to the track's strings); stores the velocity. */
        void setPosition (int trackNumber, juce::int64 tick, int string, int velocity);

        /** setPosition with the caret's current velocity. */
        void setPositionLocked (int trackNumber, juce::int64 tick, int string);

        /** Places the caret, on its track and string, at the score tick of the measure under the
            player's play position, and marks it changed. */
        void followPlayer();

        /** Set by every placement that follows the player; cleared by the reader. */
        bool isChanged() const noexcept                                 { return changed; }
        void setChanged (bool isNowChanged) noexcept                    { changed = isNowChanged; }

        //==============================================================================
        const std::shared_ptr<ScoreTrack>& getTrack() const noexcept    { return track; }
        const std::shared_ptr<Measure>& getMeasure() const noexcept     { return measure; }
        Beat* getBeat() const noexcept                                  { return beat; }
        const std::shared_ptr<Note>& getNote() const noexcept           { return note; }
        int getVoiceIndex() const noexcept                              { return voice; }
        juce::int64 getTick() const noexcept                            { return tick; }
        int getStringNumber() const noexcept                            { return string; }
        int getVelocity() const noexcept                                { return velocity; }

        /** Sets the velocity new notes get, under the caret lock. */
        void setVelocity (int newVelocity);

        /** The duration new notes get; the undo records write its fields directly. */
        Duration& getCurrentDuration() noexcept                         { return duration; }
        const Duration& getCurrentDuration() const noexcept             { return duration; }

        /** The number of the caret track's string, when that track has a string with this
            number; else 1. */
        int getValidStringNumber() const;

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

        /** The caret lock, held around every placement. */
        juce::CriticalSection& getLock() noexcept                       { return lock; }

    private:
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
        const Voice* entryVoice = nullptr;
        int entryPitch = -1;
        bool changed = false;
        juce::CriticalSection lock;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Caret)
    };
}
