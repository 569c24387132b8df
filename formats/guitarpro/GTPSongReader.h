#pragma once

#include <juce_core/juce_core.h>

#include "score/model/Duration.h"

#include <array>
#include <memory>
#include <vector>

namespace pvl
{
    class GTPInputStream;
    class SongManager;
    class SongFactory;
    class Song;
    class ScoreTrack;
    class MeasureHeader;
    class Measure;
    class Beat;
    class Note;
    class NoteEffect;
    class Tempo;
    class ChannelInfo;
    class Lyric;
    class EffectPointsBase;

    /** Builds a song from a Guitar Pro 3, 4 or 5 file, block by block, over the field readers
        of a GTPInputStream whose file is loaded and positioned after the version header.

        One instance serves one read. Every failure throws; the calling reader turns it into its
        read failure. Counts are checked against the format's limits before anything is made
        for them, and tied notes look back through a per-track table of the last fret played on
        each string, so the read takes time in proportion to the file.
    */
    class GTPSongReader
    {
    public:
        /** The three layouts of the files. */
        enum Layout
        {
            gp3 = 3,
            gp4 = 4,
            gp5 = 5
        };

        /** versionIndex: the matched version string (in Guitar Pro 5 files, 1 is v5.10). */
        GTPSongReader (GTPInputStream& input, SongManager& songManager, Layout layout, int versionIndex);
        ~GTPSongReader();

        /** Reads the whole song. */
        std::shared_ptr<Song> readSong();

        //==============================================================================
        /** The limits of a readable file. */
        static constexpr int maxMeasures = 8191;
        static constexpr int maxTracks = 31;
        static constexpr int maxBeatsPerVoice = 127;
        static constexpr int maxCurvePoints = 31;
        static constexpr int maxStrings = 7;
        static constexpr int numTableChannels = 64;
        static constexpr int lowestTempo = 1;
        static constexpr int highestTempo = 999;

        /** The note value of a duration code, the code held to -2 (whole) .. 4 (sixty-fourth). */
        static int toNoteValue (int durationCode) noexcept;

    private:
        struct TrackState
        {
            std::array<int, maxStrings + 1> lastFret;   // by string number; -1 where none was played
        };

        bool isV510() const noexcept        { return layout == gp5 && versionIndex == 1; }

        void readInformation (Song& song);
        void readLyrics();
        void readPageSetup();
        void readChannelTable();
        void readMeasureHeaders (Song& song, int count);
        void readTracks (Song& song, int count);
        void assignChannel (ScoreTrack& track, juce::int64 entry, int effectsChannel);
        void readMeasures (Song& song);

        void readTrackMeasure (Measure& measure, ScoreTrack& track, TrackState& state);
        juce::int64 readBeat (Measure& measure, ScoreTrack& track, TrackState& state, juce::int64 start,
                              std::vector<std::shared_ptr<Beat>>* collected);
        void readChord (Beat& beat, int numStrings);
        void readBeatEffects (Beat& beat, NoteEffect& effect);
        void readStroke (Beat& beat);
        void readMixTable();
        std::shared_ptr<Note> readNote (int stringNumber, const NoteEffect* beatEffect, const Beat& beat, Measure& measure,
                                        const TrackState& state, const std::vector<std::shared_ptr<Beat>>* collected,
                                        int& velocity);
        int findTiedFret (int stringNumber, const Beat& beat, const Measure& measure, const TrackState& state,
                          const std::vector<std::shared_ptr<Beat>>* collected) const;
        void readNoteEffects (NoteEffect& effect);
        void readGrace (NoteEffect& effect);
        void readHarmonic (NoteEffect& effect);
        void readTremoloPicking (NoteEffect& effect);
        void readTrill (NoteEffect& effect);
        bool readCurve (EffectPointsBase& curve);

        GTPInputStream& in;
        SongManager& manager;
        SongFactory& factory;
        const Layout layout;
        const int versionIndex;

        int tripletFeel = 1;
        int initialTempo = 120;
        int keySignature = 0;
        int lyricsTrack = 0;
        std::shared_ptr<Lyric> lyric;
        std::vector<std::shared_ptr<ChannelInfo>> channelTable;
        std::vector<std::shared_ptr<ChannelInfo>> songChannels;     // the channels the tracks share, by table entry
        std::vector<int> headerKeys;
        std::shared_ptr<Tempo> runningTempo;
        std::vector<std::pair<const Beat*, Duration>> writtenDurations;   // per GP5 measure: the first duration a voice gave each beat

        JUCE_DECLARE_NON_COPYABLE (GTPSongReader)
    };
}
