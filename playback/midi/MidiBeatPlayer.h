#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace pvl
{
    class Beat;
    class Note;
    class ScoreTrack;
    class MidiTransmitter;

    /** Sounds a handful of notes outside playback: the notes of one beat when the user selects
        or enters it, or a list of notes of a track, held for a while and optionally spread as an
        arpeggio. Its MIDI goes through the player's transmitter to the track's channel, so an
        audition uses the track's instrument and mix as playback does, without touching the
        sequencer's clock.

        Owned by the MIDI player. The entry points run on the message thread and always stop a
        running audition first (waiting up to 1000 ms), so the stored notes are changed only while
        the "midi_beat_player" thread is stopped.
    */
    class MidiBeatPlayer : public juce::Thread
    {
    public:
        /** What the beat player needs of the MIDI player that owns it. */
        class Owner
        {
        public:
            virtual ~Owner() = default;
            virtual std::shared_ptr<MidiTransmitter> getTransmitter() = 0;
            virtual void syncTrackChannels (bool closeAll) = 0;
            virtual int getVolumeScale() const noexcept = 0;
        };

        /** How long a beat sounds, and how long a stop may take. */
        static constexpr juce::int64 beatHoldMs = 500;
        static constexpr int stopWaitMs = 1000;

        /** The velocity of a note without a voice. */
        static constexpr int defaultVelocity = 79;

        explicit MidiBeatPlayer (Owner& owner);
        ~MidiBeatPlayer() override;

        /** Sounds the notes of the beat's voice for half a second. */
        void playBeat (const Beat* beat);

        /** Sounds the notes of the track for holdMs, each note-on delayMs after the one before. */
        void playNoteList (ScoreTrack* track, const std::vector<std::shared_ptr<Note>>& notes,
                           juce::int64 holdMs, int delayMs);

        void clear();
        void stopAndClear();

        juce::int64 getHoldMs() const noexcept          { return holdMs; }
        int getDelayMs() const noexcept                 { return delayMs; }

    private:
        void run() override;
        void playNotes (ScoreTrack& track, const std::vector<std::shared_ptr<Note>>& notes, juce::int64 hold, int delay);

        Owner& owner;
        std::shared_ptr<Beat> beat;
        std::vector<std::shared_ptr<Note>> notes;
        ScoreTrack* track = nullptr;
        juce::int64 holdMs = beatHoldMs;
        int delayMs = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiBeatPlayer)
    };
}
