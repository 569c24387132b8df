#pragma once

#include "score/model/PlayedMeasure.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace kvn
{
    class Image;
    struct vec4;
}

namespace pvl
{
    class Song;
    class ScoreTrack;
    class Measure;
    class Beat;
    class Note;

    /** The played-order view of one score track: its bars in the order they are played
        (repeats and endings unrolled), each with its beats placed in seconds, the notes joined
        into tied chains, a fret window per beat for fretboard display, and a flag per beat
        telling whether its notes differ from the previous beat's.

        Nothing of it is stored: it is rebuilt from the song. startUpdate() builds it on the
        "TimelineUpdateThread"; update() builds it on the calling thread. A build fills a list
        of bars of its own, which no reader sees, and publishes it with one atomic swap when it
        is complete (a list of the bars alone, without beats, is published first so that a view
        can lay out at the first progress report). Readers on any thread therefore see either
        the previous list or a finished new one.

        Pointers handed out by the queries belong to the list that was current when they were
        asked for, and stay valid until the timeline is reset or rebuilt. A reader that works
        on another thread than the one that resets or rebuilds holds the list with getBars()
        while it uses them.
    */
    class TrackTimeline
    {
    public:
        class MeasureWrapper;
        class BeatWrapper;
        class NoteWrapper;

        /** Receives the progress of an update, on the message thread, from 0 to 1. */
        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void timelineUpdateProgress (double progress) = 0;
        };

        /** One published list of bars with what its wrappers need to answer queries. */
        struct Bars
        {
            std::vector<std::unique_ptr<MeasureWrapper>> list;
            std::shared_ptr<ScoreTrack> track;     // keeps the bars' measures and beats alive
            bool drums = false;

            Bars();
            ~Bars();
        };

        /** Gap within which a tied note continues the chain of its pitch. */
        static constexpr double tieTolerance = 0.003;

        /** A timeline of the track of the song, without bars until it is built. */
        TrackTimeline (std::shared_ptr<Song> song, std::shared_ptr<ScoreTrack> track);
        virtual ~TrackTimeline();

        //==============================================================================
        /** Stops any running update, drops the bars and starts a new update thread. */
        void startUpdate();

        /** Stops the update thread (cooperatively, waiting for it to finish) and drops the bars. */
        void reset();

        /** Builds the timeline. With a thread, returns early once that thread is asked to exit;
            without one, resets the timeline first and builds on the calling thread. */
        void update (juce::Thread* thread);

        /** True while the update thread runs. */
        bool isUpdating() const;

        void addListener (Listener* listener);
        void removeListener (Listener* listener);

        /** Posts a progress value to the listeners on the message thread. */
        void notifyProgress (double progress);

        //==============================================================================
        /** The timelines whose update thread runs, as weak references. */
        using TimelineList = juce::Array<juce::WeakReference<TrackTimeline>>;

        static void registerUpdating (TrackTimeline* timeline);
        static void unregisterUpdating (TrackTimeline* timeline);

        /** Fills the list with the timelines whose update runs, then resets each (for a
            command that is about to change the song). */
        static void suspendUpdates (TimelineList& suspended);

        /** Restarts every listed timeline that still exists. */
        static void resumeUpdates (const TimelineList& suspended);

        //==============================================================================
        /** The current list of bars (never null); holding it keeps its wrappers alive. */
        std::shared_ptr<const Bars> getBars() const;

        const std::shared_ptr<Song>& getSong() const noexcept          { return song; }
        const std::shared_ptr<ScoreTrack>& getTrack() const noexcept   { return track; }

        /** The track's name. */
        juce::String getName() const;

        /** The track's instrument code: 0 drum kit, 1 to 128 General MIDI program + 1. */
        int getInstrument() const;
        bool isDrums() const;
        bool isGuitar() const;
        bool isBass() const;

        /** 6 drum lanes on a drum track, else the number of tuned strings. */
        int getNumStrings() const;

        /** 9 drum columns on a drum track, else 24. */
        int getNumFrets() const;

        /** The drum column's name on a drum track ("" for unknown columns), else "fret n". */
        juce::String getFretName (int fret) const;

        /** The measure number of the bar at the index; 0 out of range or without a measure. */
        int getBarNumber (int index) const;

        int getNumBars() const;

        /** The bar at the index, or null. */
        MeasureWrapper* getBar (int index) const;

        /** The index of the bar that holds the time (seconds from the start of the played
            song), or -1. */
        int getBarIdxAt (double time) const;

        /** The beat that holds the time, or null. */
        BeatWrapper* getBeatPtrAt (double time) const;

        //==============================================================================
        /** The lane and column of a General MIDI percussion note on a drum track, or -1 and -1. */
        static std::pair<int, int> getDrumPosition (int midiNote) noexcept;

        /** The font the textures are drawn with, at the height each texture asks for. The user
            interface sets it to its look-and-feel's base font; the default sans-serif face until then. */
        static void setTextureFont (const juce::Font& font);
        static juce::Font getTextureFont (float height);

        //==============================================================================
        /** One played bar: its played-measure entry, its measure and its beats and chains. */
        class MeasureWrapper
        {
        public:
            MeasureWrapper (const Bars& owner, int index, std::optional<PlayedMeasure> entry,
                            std::shared_ptr<Measure> measure);
            ~MeasureWrapper();

            /** The bar's index: its entry's position in the song's played map. */
            int getIndex() const noexcept                       { return index; }

            /** A copy of the bar's played entry; false when the bar has none. */
            bool getPlayedMeasure (PlayedMeasure& result) const;

            /** The track's measure of the bar (empty without one). */
            const std::shared_ptr<Measure>& getMeasure() const noexcept { return measure; }

            int getNumber() const;
            MeasureWrapper* getPrevBar() const noexcept         { return previous; }
            MeasureWrapper* getNextBar() const noexcept         { return next; }
            bool hasLabel() const;
            juce::int64 getStartTick() const noexcept;
            double getStartTime() const noexcept;
            juce::int64 getLengthTick() const noexcept;
            double getLengthTime() const noexcept;
            double getEndTime() const noexcept;
            double getMaxNoteTime() const noexcept              { return maxNoteTime; }
            int getTempo() const;
            int getNumBeats() const noexcept                    { return (int) beats.size(); }
            BeatWrapper* getFirstBeat() const noexcept;
            BeatWrapper* getLastBeat() const noexcept;
            BeatWrapper* getBeat (int index) const noexcept;

            /** The index of the beat that holds the time (seconds from the bar's start), or -1. */
            int getBeatIndex (double time) const;

            int getNumNotes() const noexcept                    { return (int) notes.size(); }
            NoteWrapper* getNote (int index) const noexcept;
            bool hasTiedFromPrevBar() const noexcept            { return tiedFromPreviousBar; }

            /** Draws the measure number into the image; 1 when drawn. */
            int createNumberTexture (kvn::Image* image, const kvn::vec4& colour) const;

            /** Draws the marker text into the image; 1 when drawn. */
            int createLabelTexture (kvn::Image* image, const kvn::vec4& colour) const;

            /** Sets the beat's bar and links it after the last beat of this bar or, when this bar
                has none, after the last beat of the previous bar; then appends it. */
            void addBeat (std::unique_ptr<BeatWrapper> beat);

            /** Attaches a finished chain to the beat of this bar on which it starts (the chain is
                dropped when there is no such beat). */
            void addNote (std::unique_ptr<NoteWrapper> chain);

            const Bars& getOwner() const noexcept               { return owner; }

        private:
            friend class TrackTimeline;

            const Bars& owner;
            int index;
            std::optional<PlayedMeasure> entry;
            std::shared_ptr<Measure> measure;
            std::vector<std::unique_ptr<BeatWrapper>> beats;
            std::vector<std::unique_ptr<NoteWrapper>> notes;
            double maxNoteTime = 0.0;
            MeasureWrapper* previous = nullptr;
            MeasureWrapper* next = nullptr;
            bool tiedFromPreviousBar = false;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeasureWrapper)
        };

        //==============================================================================
        /** One beat placed in seconds, with the chains that start on it and its fret window. */
        class BeatWrapper
        {
        public:
            /** Frets of the window for which the lowest played string is kept. */
            static constexpr int numFretSlots = 12;

            BeatWrapper (std::shared_ptr<Beat> beat, double start, double duration, double maxEndedTime);
            ~BeatWrapper();

            MeasureWrapper* getBarPtr() const noexcept          { return bar; }
            const std::shared_ptr<Beat>& getBeat() const noexcept { return beat; }
            bool isRestBeat() const noexcept                    { return notes.empty(); }
            int getNumNotes() const noexcept                    { return (int) notes.size(); }
            NoteWrapper* getNote (int index) const noexcept;
            double getStart() const noexcept                    { return start; }
            double getAbsStart() const noexcept;
            double getDuration() const noexcept                 { return duration; }
            double getEnd() const noexcept                      { return start + duration; }
            double getMaxEndedTime() const noexcept             { return maxEndedTime; }

            /** The summary of the beat's notes' effects (Beat::EffectFlag bits), computed by
                the build, and the harmonic label that goes with it. */
            juce::uint16 getEffectFlags() const noexcept        { return effectFlags; }
            const juce::String& getHarmonicLabel() const noexcept { return harmonicLabel; }

            bool hasTitleImage() const;
            int createTitleTexture (kvn::Image* image, int alignLeft, const kvn::vec4& textColour,
                                    const kvn::vec4& marksColour) const;
            bool hasChordImage (int showNames, int showDiagrams) const;
            int createChordTexture (kvn::Image* image, int, int, int, const kvn::vec4& colour) const;
            bool isFirstInMeasure() const noexcept;
            bool isLastInMeasure() const noexcept;
            BeatWrapper* getPrevBeat() const noexcept           { return previous; }
            BeatWrapper* getNextBeat() const noexcept           { return next; }
            bool hasChangesRelativePrev() const noexcept        { return changedFromPrevious; }

            /** Stores the window, each value truncated to 8 bits. */
            void setFretRange (int minFret, int maxFret) noexcept;
            int getMinFret() const noexcept                     { return minFret; }
            int getMaxFret() const noexcept                     { return maxFret; }
            int getFretMinString (int fret) const noexcept;
            bool isFretHasNotes (int fret) const noexcept;
            bool hasOpenStringNotes() const noexcept            { return openMinString > 0; }
            bool hasFrettedNotes() const noexcept               { return hasFretted; }

            /** Sets the chain's beat, appends it and raises the max ended time to the end. */
            void addNote (NoteWrapper* chain, double end);

            /** The first chain of the beat on the string, or null. */
            NoteWrapper* getNoteOnString (int string) const noexcept;

            /** Computes the fret window from the beat's chains around the carried centre, which
                it updates. */
            void updateFretRange (int& centre);

        private:
            friend class TrackTimeline;
            friend class MeasureWrapper;

            MeasureWrapper* bar = nullptr;
            std::shared_ptr<Beat> beat;
            BeatWrapper* previous = nullptr;
            BeatWrapper* next = nullptr;
            double duration, start, maxEndedTime;
            std::vector<NoteWrapper*> notes;
            juce::uint8 minFret = 0, maxFret = 0;
            std::array<juce::uint8, numFretSlots> fretMinString {};
            juce::uint16 fretMask = 0;
            juce::int16 openMinString = 0;
            bool hasFretted = false;
            bool changedFromPrevious = true;
            juce::uint16 effectFlags = 0;
            juce::String harmonicLabel;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BeatWrapper)
        };

        //==============================================================================
        /** A note and its tied continuations, placed in seconds from the start of the bar in
            which it starts. */
        class NoteWrapper
        {
        public:
            /** An empty chain at the start, then the note with its duration. */
            NoteWrapper (std::shared_ptr<Note> note, double start, double duration);
            ~NoteWrapper();

            /** Appends a tied continuation; a note that cannot be traced to a track is ignored. */
            void addTiedNote (std::shared_ptr<Note> note, double duration);

            BeatWrapper* getBeatPtr() const noexcept            { return beat; }
            MeasureWrapper* getBarPtr() const noexcept;
            const std::vector<std::shared_ptr<Note>>& getNotes() const noexcept { return notes; }
            int getMidiValue() const noexcept                   { return midiValue; }
            int getStringNum() const noexcept;
            int getFretNum() const noexcept;
            double getStart() const noexcept                    { return start; }
            double getAbsStart() const noexcept;
            double getDuration() const noexcept                 { return duration; }

            bool isAccentuatedNote() const;
            bool isHeavyAccentuatedNote() const;
            bool isPalmMute() const;
            bool isGhostNote() const;
            bool isDeadNote() const;
            bool isFadeIn() const;
            bool isFadeOut() const;
            bool isLetRing() const;
            bool isTapping() const;
            bool isSlapping() const;
            bool isPopping() const;
            bool hasVibrato() const;
            bool hasSlide() const;

            /** 1, 2 or 3 for tremolo picking in eighths, sixteenths or thirty-seconds, else 0. */
            int isTremoloPicking() const;

            /** The fret of the chain on the same string on the next beat when the note slides, else -1. */
            int getSlideFret() const;

            bool hasBend() const;
            int getNumBendPoints() const;

            /** The point's position over the note (0..1), or -1. */
            float getBendPointPosition (int index) const;

            /** The point's value in semitones (value x 0.25), or -1. */
            float getBendPointValue (int index) const;

            /** The chain on the chain's string on the next beat, or null. */
            NoteWrapper* getNextNoteOnString() const;

            /** The label of the chain in the editor's timeline view: the percussion label on a
                drum track, else the first note's fret; empty without notes. */
            juce::String getText() const;

        private:
            friend class TrackTimeline;
            friend class BeatWrapper;

            const Note* getFirstNote() const noexcept;
            bool isOnDrumTrack() const noexcept;

            BeatWrapper* beat = nullptr;
            std::vector<std::shared_ptr<Note>> notes;
            juce::uint8 string = 0;
            juce::uint8 fret = 0;
            juce::int16 midiValue = 0;
            double start = 0.0;
            double duration = 0.0;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteWrapper)
        };

        //==============================================================================
        /** The thread that runs one update of a timeline. */
        class AsyncUpdateTimelineThread : public juce::Thread
        {
        public:
            explicit AsyncUpdateTimelineThread (TrackTimeline& timeline);
            ~AsyncUpdateTimelineThread() override;

            void run() override;

        private:
            TrackTimeline& timeline;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AsyncUpdateTimelineThread)
        };

    private:
        /** Builds a list of bars; null when the thread was asked to exit. */
        std::shared_ptr<Bars> build (juce::Thread* thread);
        std::shared_ptr<Bars> buildBarList() const;
        void publish (std::shared_ptr<const Bars> bars);
        void stopThread();

        std::shared_ptr<Song> song;
        std::shared_ptr<ScoreTrack> track;
        const bool played = true;
        juce::CriticalSection threadLock;     // guards updateThread: a synchronous build may reset from another thread
        std::unique_ptr<AsyncUpdateTimelineThread> updateThread;
        std::atomic<std::shared_ptr<const Bars>> bars;
        juce::ListenerList<Listener> listeners;

        JUCE_DECLARE_WEAK_REFERENCEABLE (TrackTimeline)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackTimeline)
    };
}
