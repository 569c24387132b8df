#pragma once

#include "playback/midi/MidiSequenceHandler.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace pvl
{
    class Beat;
    class Measure;
    class MeasureHeader;
    class Note;
    class ScoreTrack;
    class Song;
    class Track;
    class EffectPointsBase;

    /** Turns a song into timed MIDI events for a MidiSequenceHandler: every score track is
        walked measure by measure in played order (repeats and alternate endings expanded), and
        each note is played out with its effects (bends, slides, vibrato, fades, grace notes,
        trills, tremolo picking, harmonics, strums, swing, let ring, ties). Tempo and time
        signature changes go out once, with the first track, under the tempo track's id.

        A parse never fails: anything the score lacks gives fewer events.
    */
    class MidiSequenceParser
    {
    public:
        enum Flags
        {
            pitchBendRangeSetup = 1,    ///< registered parameter 0 = 12 semitones on every track
            trackSetup          = 2,    ///< name, controllers, bank and program per track
            metronomeClicks     = 4,    ///< clicks on the metronome channel
            startAtZero         = 8     ///< every tick shifted by -960, so the song starts at 0
        };

        struct MidiMeasureHelper
        {
            int headerIndex = 0;
            juce::int64 tickShift = 0;
        };

        struct MidiNoteHelper
        {
            std::shared_ptr<MidiMeasureHelper> measure;
            std::shared_ptr<Note> note;
        };

        using PlayedList = std::vector<std::shared_ptr<MidiMeasureHelper>>;

        MidiSequenceParser (std::shared_ptr<Song> song, std::shared_ptr<void> context, int flags,
                            std::shared_ptr<ScoreTrack> onlyTrack);
        virtual ~MidiSequenceParser();

        /** Walks the whole song into the handler, ending with its finish(). */
        void parse (MidiSequenceHandler& handler);

        /** The played measures: header index and tick shift of every playing, in order. */
        PlayedList buildPlayedList() const;

        /** The id under which a track's events are reported: its track channel id here. */
        virtual int getTrackId (const ScoreTrack& track) const;

        /** Called before each measure of each track; nothing here. */
        virtual void measureStarted (ScoreTrack& track, int headerIndex, int previousHeaderIndex, juce::int64 tickShift);

        /** Called when a track's events have all been given to the handler (tempo and meter
            events come with the first track's); nothing here. */
        virtual void trackFinished (ScoreTrack& track);

        //==============================================================================
        int getTempoTrackId() const noexcept                { return tempoTrackId; }
        int getTickOffset() const noexcept                  { return tickOffset; }

        void setMetronomeChannelId (int id) noexcept        { metronomeChannelId = id; }
        /** The playback rate applied to tempo events; percents below 1 count as 1. */
        void setSpeedPercent (int percent) noexcept         { speedPercent = std::max (1, percent); }
        int getSpeedPercent() const noexcept                { return speedPercent; }
        void setTranspose (int semitones) noexcept          { transpose = semitones; }
        void setLoopRange (int first, int last) noexcept    { loopFirstMeasure = first; loopLastMeasure = last; }

        /** Microseconds per quarter for a tempo in beats per minute at a rate in percent,
            held to the 1..0xFFFFFF that a tempo event can carry. */
        static int tempoToMicroseconds (int bpm, int percent) noexcept;

        /** The per-track pass over the played measures. */
        void emitTrack (MidiSequenceHandler& handler, const PlayedList& played, ScoreTrack* track);

    private:
        struct TrackPass;
        struct PassLists;
        struct PlayedBeat;

        /** A note found on a string in played order, with the playing of its measure. */
        struct FoundNote
        {
            const MidiMeasureHelper* measure = nullptr;
            Note* note = nullptr;
        };

        void emitTrackSetup (TrackPass&);
        void emitMetronomeClicks (TrackPass&, const MeasureHeader&, juce::int64 shift);
        void emitMeasure (TrackPass&, Measure*, int position, juce::int64 shift);
        void strumOffsets (TrackPass&, const Beat&, const Beat* previous, std::vector<int>& offsets) const;
        void emitPlainBeat (TrackPass&, Beat&, juce::int64 ticks, int tempo, int position, int beatIndex, juce::int64 shift);
        void emitBeatNotes (TrackPass&, Beat&, juce::int64 ticks, int tempo, int position, int beatIndex, juce::int64 shift,
                            const std::vector<int>& offsets);
        std::pair<juce::int64, juce::int64> swingBeat (const Beat&, juce::int64 ticks) const;
        juce::int64 soundingLength (TrackPass&, const Note&, const Beat&, juce::int64 ticks, int tempo, int position, int beatIndex,
                                    juce::int64 shift, juce::int64 length) const;
        bool followsHammerOnString (TrackPass&, const Note&, int position, int beatIndex) const;
        FoundNote findLaterNoteOnString (TrackPass&, const Note&, int position, int beatIndex) const;
        void emitNote (TrackPass&, int key, juce::int64 tick, juce::int64 length, int velocity, int string, bool second);
        void emitBendCurve (TrackPass&, juce::int64 a, juce::int64 b, const EffectPointsBase&, int string);
        void emitSlideGlide (TrackPass&, juce::int64 from, int f1, juce::int64 to, int f2, int string);
        void emitVibratoWobble (TrackPass&, juce::int64 t, juce::int64 d, int string);

        std::shared_ptr<Song> song;
        std::shared_ptr<void> context;
        int flags = 0;
        std::shared_ptr<ScoreTrack> onlyTrack;
        int tempoTrackId = 0;
        bool firstTrackDone = false;
        int metronomeChannelId = 0;
        int tickOffset = 0;
        int speedPercent = 100;
        int transpose = 0;
        int loopFirstMeasure = 0, loopLastMeasure = 0;
        std::unique_ptr<PassLists> lists;     // the track passes' lists, kept from track to track

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSequenceParser)
    };
}
