#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace pvl
{
    class SongFactory;
    class TrackManager;
    class MeasureManager;
    class Song;
    class Track;
    class ScoreTrack;
    class MeasureHeader;
    class Measure;
    class Beat;
    class Note;
    class Marker;
    class InstrString;
    class TimeSignature;
    class AudioTrackData;
    struct SongSegment;

    /** The editing service of song documents: every change of a song's measure structure goes
        through it, and it owns the model factory that every object of a document is made with.

        It appends, inserts and removes measures (numbers 1..n in list order, headers contiguous
        from tick 960, one measure per header in every score track), changes time signatures,
        sets up new songs, creates, clones, orders and colours score tracks, turns timed notes
        into beats, and sets tempos, repeats, endings and markers. It keeps no song of its own:
        every operation takes the song it works on, so documents may share one manager. The
        track and measure managers are created on first use and live as long as this one.

        Everything runs on the message thread under the document lock; the manager takes no
        lock of its own and reports a refused edit by a false result or an empty reference.
    */
    class SongManager
    {
    public:
        using HeaderList = std::vector<std::shared_ptr<MeasureHeader>>;
        using TrackList = std::vector<std::shared_ptr<Track>>;
        using StringList = std::vector<std::shared_ptr<InstrString>>;

        /** The tick where every song starts. */
        static constexpr juce::int64 firstTick = 960;

        /** The most measures a song may grow to through the operations that append measures
            on their own (placing beats or notes, fitting backing audio). */
        static constexpr int maxMeasures = 20000;

        /** The number of default track colours. */
        static constexpr int numDefaultColours = 8;

        /** The tempo range a tempo fitted to backing audio is held in. */
        static constexpr int minFittedTempo = 20;
        static constexpr int maxFittedTempo = 999;

        /** Detected bars shorter than this (seconds) are not fitted on their own. */
        static constexpr double minFittedBarSeconds = 0.05;

        /** A timed note that importers and note entry turn into beats: a pitch from firstStart
            to end, of which the part from start on is still to be placed. */
        struct TempNote
        {
            int trackId = 0;            ///< the importer's track id (0 when not set)
            int channel = 0;            ///< MIDI channel 1..16 (0 when not set)
            int pitch = 0;              ///< MIDI note; becomes the fret field of the created note
            juce::int64 start = 0;      ///< from here on the note is still to be placed
            juce::int64 firstStart = 0; ///< where the note began
            juce::int64 end = 0;        ///< where the note ends (exclusive)
            int velocity = 0;           ///< MIDI velocity
        };

        using TempNoteList = std::vector<std::shared_ptr<TempNote>>;

        /** A manager that makes its objects with the given factory. */
        explicit SongManager (std::shared_ptr<SongFactory> factory);
        virtual ~SongManager();

        //==============================================================================
        // Managers and factory

        TrackManager& getTrackManager();
        MeasureManager& getMeasureManager();
        const std::shared_ptr<SongFactory>& getFactory() const noexcept     { return factory; }

        /** A new string with the number and open MIDI note. */
        std::shared_ptr<InstrString> createInstrString (int number, int note) const;

        /** A new header numbered 1 at tick 960 with the numerator over a quarter; in no song yet. */
        std::shared_ptr<MeasureHeader> createFirstMeasureHeader (int numerator) const;

        //==============================================================================
        // Header lookups (the header list is searched from its start)

        std::shared_ptr<MeasureHeader> findMeasureHeaderAtTick (const Song* song, juce::int64 tick) const;
        std::shared_ptr<MeasureHeader> findMeasureHeader (const Song* song, int number) const;
        std::shared_ptr<MeasureHeader> getMeasureHeaderAt (const Song* song, int index) const;
        std::shared_ptr<MeasureHeader> getLastMeasureHeader (const Song* song) const;
        std::shared_ptr<MeasureHeader> getNextMeasureHeader (const Song* song, const MeasureHeader& header) const;
        std::shared_ptr<MeasureHeader> getPreviousMeasureHeader (const Song* song, const MeasureHeader& header) const;

        /** The measure before the given one in its own track. */
        std::shared_ptr<Measure> getPreviousMeasure (const Measure& measure) const;

        /** 1440 in compound eighth meters (n/8 with n a multiple of 3), else 960. */
        static juce::int64 getBeatUnitTicks (const MeasureHeader& header);

        /** The position of the first entry with the header's number; -1 when none. */
        static int indexOfMeasureHeader (const HeaderList& headers, const MeasureHeader& header);

        /** (first number, the larger of it and the last number); (0, 0) for an empty list. */
        static std::pair<int, int> getMeasureNumberRange (const HeaderList& headers);

        void collectMeasureHeadersFrom (HeaderList& out, const Song* song, juce::int64 tick) const;
        void collectMeasureHeadersAfter (HeaderList& out, const Song* song, int number) const;

        //==============================================================================
        // Measure structure

        /** Appends a header and one measure per score track; answers the header. */
        std::shared_ptr<MeasureHeader> appendMeasure (Song* song);

        /** Inserts a measure that takes the number (1 .. count + 1); empty when refused. */
        std::shared_ptr<MeasureHeader> insertMeasure (Song* song, int number);

        /** Removes the header's measure from every track and the header from the song. */
        bool removeMeasure (Song* song, const std::shared_ptr<MeasureHeader>& header);
        bool removeMeasureByNumber (Song* song, int number);
        bool removeMeasureAtTick (Song* song, juce::int64 tick);
        bool removeLastMeasure (Song* song);

        /** Removes the measures numbered first to last (nothing when first > last). */
        void removeMeasures (Song* song, int first, int last);

        /** The header holding max(tick, 960), appending measures until one does; empty when the
            song would have to grow beyond maxMeasures. */
        std::shared_ptr<MeasureHeader> ensureMeasureHeaderAt (Song* song, juce::int64 tick);

        /** Shifts the beats of the header's measure (by number) in every score track. */
        void shiftMeasureBeats (Song* song, const MeasureHeader& header, juce::int64 delta);

        /** Adds the deltas to the header's start and number. */
        void moveMeasureHeader (MeasureHeader& header, juce::int64 deltaTicks, int deltaNumbers);
        void moveMeasureHeaders (Song* song, const HeaderList& headers, juce::int64 deltaTicks,
                                 int deltaNumbers, bool withBeats);

        /** Gives the header the song and inserts it at the position (appending outside the list). */
        void insertMeasureHeaderAt (Song* song, int index, const std::shared_ptr<MeasureHeader>& header);

        /** Copies the header, without its number, into the song header holding its start. */
        std::shared_ptr<MeasureHeader> copyIntoMeasureHeaderAt (Song* song, const MeasureHeader& header);

        /** Gives the header the time signature and re-lays the following headers; the music
            keeps its ticks and is re-barred. */
        void applyTimeSignature (Song* song, MeasureHeader& header, const TimeSignature& timeSignature);

        /** Makes the headers contiguous from the first one and repairs the tracks. */
        void relayMeasureHeaders (Song* song);

        /** fixMeasuresFrom of the track manager for every score track. */
        void fixTrackMeasuresFrom (Song* song, juce::int64 tick);

        /** Sorts every measure's beats that are not known to be sorted. */
        void sortAllMeasureBeats (Song* song);

        //==============================================================================
        // Song set-up

        /** Empties the song, plug-in sets included. */
        void clearSong (Song* song);

        /** Makes the song a new one: eight 4/4 measures and one score track of the instrument
            (negative: the default guitar). */
        void initNewSong (Song* song, int instrument);

        /** Repairs plug-in sets, renumbers the score tracks and, unless the track states are to
            be kept, gives drum tracks their clef and expands only the first track. */
        void applySongDefaults (Song* song, bool keepTrackState);

        /** Limits every header's plug-in set index to the maximum (0 when it is not positive). */
        void clampPluginSetIndex (Song* song, int maximum);

        //==============================================================================
        // Score tracks

        /** A new score track for the instrument code (negative: the default guitar) with
            default strings, clef, colour and name and one measure per header; not yet in the
            song. Empty for codes above 128. */
        std::shared_ptr<ScoreTrack> createScoreTrack (Song* song, int instrument);

        /** A new score track from these values; not yet in the song. */
        std::shared_ptr<ScoreTrack> createScoreTrackWith (Song* song, const juce::String& name, juce::uint32 colour,
                                                          int instrument, const StringList& strings, int clef, int key);

        /** The score track with the number, or a new empty one added to the song. */
        std::shared_ptr<ScoreTrack> getOrCreateScoreTrack (Song* song, int number);

        /** Appends one string per MIDI note, numbered from 1. */
        void makeTuningStrings (StringList& out, const std::vector<int>& notes) const;

        /** Appends the instrument's default tuning for the string count. */
        void createDefaultStrings (int instrument, int stringCount, StringList& out) const;

        /** Appends the seven strings of a drum track. */
        void createDrumStrings (StringList& out) const;

        /** Inserts the track at the position (appending outside the list). */
        void insertTrack (Song* song, const std::shared_ptr<ScoreTrack>& track, int position);

        /** A copy of the source inserted right after it. */
        std::shared_ptr<ScoreTrack> cloneTrack (Song* song, const std::shared_ptr<ScoreTrack>& source);

        /** "Score track " and the number, for a track numbered above 0; else empty. */
        juce::String getDefaultTrackName (const Track* track) const;

        /** The default colour of a track number (cycling through the eight). */
        juce::uint32 getDefaultTrackColour (int number) const;

        /** A colour that no score track of the song has yet. */
        juce::uint32 pickTrackColour (const Song* song) const;

        const std::array<juce::uint32, numDefaultColours>& getDefaultColours() const noexcept { return defaultColours; }

        /** Takes the track out of the song. */
        void removeTrack (Song* song, const std::shared_ptr<Track>& track);

        /** removeTrack of the first score track with the number. */
        void removeTrackByNumber (Song* song, int number);

        /** Moves the track one place towards the start (end) of the list; false at that end or
            for a track not in the song. */
        bool moveTrackUp (Song* song, const std::shared_ptr<ScoreTrack>& track);
        bool moveTrackDown (Song* song, const std::shared_ptr<ScoreTrack>& track);

        /** Copies a saved track back into the live track with its number; answers the live track. */
        std::shared_ptr<ScoreTrack> restoreTrack (Song* song, const std::shared_ptr<ScoreTrack>& snapshot);

        std::shared_ptr<ScoreTrack> getLastTrack (const Song* song) const;
        std::shared_ptr<ScoreTrack> getPreviousTrack (const Song* song, const Track* track) const;
        std::shared_ptr<ScoreTrack> getNextTrack (const Song* song, const Track* track) const;
        bool isFirstTrack (const Song* song, const Track* track) const;
        bool isLastTrack (const Song* song, const Track* track) const;

        /** The position of the track in the list (by identity); -1 when absent. */
        static int indexOfTrack (const TrackList& tracks, const Track* track);

        /** The number of the string that plays the pitch with the lowest fret (the last string
            when none is low enough); 0 for no strings. */
        static int chooseStringForPitch (const StringList& strings, int pitch);

        /** removeTrackByNumber under the name other parts of the program know it by. */
        void removeScoreTrack (Song* song, int number)                  { removeTrackByNumber (song, number); }

        //==============================================================================
        // Timed notes

        /** The track's measure holding max(tick, 960), creating headers and measures as needed;
            empty when the song would grow beyond maxMeasures. */
        std::shared_ptr<Measure> getOrCreateMeasureAtTick (Song* song, ScoreTrack& track, juce::int64 tick);

        /** Gives the song headers up to the tick (as far as maxMeasures allows) and the track a
            measure under every header; false when the tick lies beyond what the song may hold. */
        bool ensureTrackMeasuresTo (Song* song, ScoreTrack& track, juce::int64 tick);

        /** Builds the measure's beats from the notes that fall into it on a grid of 60 ticks and
            consumes them; answers the last beat filled. When outNote is given it receives the
            note created for the first placement of the note of that pitch and first start. */
        std::shared_ptr<Beat> notesToBeats (Measure* measure, TempNoteList& notes, int index, bool allowTriplets,
                                            std::shared_ptr<Note>* outNote, int pitch, juce::int64 firstStart);

        /** notesToBeats measure after measure from tick 960 until the list is empty. */
        void fillMeasuresFromNotes (Song* song, ScoreTrack& track, TempNoteList& notes, bool allowTriplets);

        /** Gives every percussion note (sorted by start) a length from the distance to the next onset. */
        void setPercussionNoteEnds (Song* song, ScoreTrack& track, TempNoteList& notes);

        //==============================================================================
        // Backing audio

        /** Attaches the audio to the song's audio track at the index and, with fit set and
            analysed bars, gives the measures lead-in, time signatures and tempos that follow the
            bars; otherwise appends measures to cover the audio. Without data the track loses
            its audio and collapses. False when the song or the audio track does not exist. */
        bool fitToAudio (Song* song, int audioTrackIndex, const std::shared_ptr<AudioTrackData>& data, int fit);

        /** Sets the song's tempo and length for backing audio and hands the audio to the score
            track at the index, created when the index is outside the list; empty when no track
            can be made. */
        std::shared_ptr<ScoreTrack> addBackingTrack (Song* song, int scoreTrackIndex,
                                                     const std::shared_ptr<AudioTrackData>& data, int tempo);

        /** addBackingTrack under the name other parts of the program know it by. */
        std::shared_ptr<ScoreTrack> addAudioTrack (Song* song, int scoreTrackIndex,
                                                   const std::shared_ptr<AudioTrackData>& data, int tempo)
        {
            return addBackingTrack (song, scoreTrackIndex, data, tempo);
        }

        //==============================================================================
        // Tempo, repeats, endings and triplet feel

        void setTempo (MeasureHeader& header, int bpm);
        void copyTempo (MeasureHeader& header, const MeasureHeader& source);
        void setTempoRange (Song* song, int first, int count, int bpm);
        void setTempoAll (Song* song, int bpm);
        void setTempoFrom (Song* song, int number, int bpm);

        /** The header and the following ones up to the next tempo change take the tempo. */
        void setTempoSection (Song* song, int number, int bpm);

        void setOpenRepeat (Song* song, int number, bool on);
        void toggleOpenRepeat (Song* song, int number);
        void setCloseRepeat (Song* song, int number, int count);
        int getCloseRepeat (const Song* song, int number) const;
        void setAlternateEnding (Song* song, int number, int mask);

        /** Gives the selected headers the ending mask, closing the repeat before a later ending;
            true when something had to change. */
        bool setAlternateEndings (Song* song, const SongSegment& segment, int mask);

        void setTripletFeel (MeasureHeader& header, int value);

        //==============================================================================
        // Markers

        /** Sets, replaces or (empty text) removes the header's marker; true when something changed. */
        bool setMarker (Song* song, int number, const juce::String& letter, const juce::String& text, juce::uint32 colour);
        bool setMarkerFrom (Song* song, const Marker& marker);
        bool removeMarker (Song* song, int number);
        void removeAllMarkers (Song* song);
        std::shared_ptr<Marker> getMarker (const Song* song, int number) const;
        bool hasMarkers (const Song* song) const;
        void collectMarkers (const Song* song, std::vector<std::shared_ptr<Marker>>& out) const;
        std::shared_ptr<Marker> findPreviousMarker (const Song* song, int number) const;
        std::shared_ptr<Marker> findNextMarker (const Song* song, int number) const;
        std::shared_ptr<Marker> findFirstMarker (const Song* song) const;
        std::shared_ptr<Marker> findLastMarker (const Song* song) const;

    private:
        std::shared_ptr<MeasureHeader> createHeaderAfter (const MeasureHeader& last) const;
        void addFirstMeasure (Song* song, int numerator);
        void appendMeasuresToCover (Song* song, double seconds);

        std::shared_ptr<SongFactory> factory;
        std::unique_ptr<TrackManager> trackManager;
        std::unique_ptr<MeasureManager> measureManager;
        std::array<juce::uint32, numDefaultColours> defaultColours;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongManager)
    };
}
