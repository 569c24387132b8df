#pragma once

#include "score/model/Track.h"
#include <array>
#include <vector>

namespace pvl
{
    class Measure;
    class InstrString;
    class Lyric;
    class ChannelInfoParam;
    class ChannelInfo;
    class LayoutStyles;

    /** A palette of string colours: entry 0 for notes without a usable string, entries 1..8
        for strings 1..8, as 32-bit ARGB. */
    using StringPalette = std::array<juce::uint32, 9>;

    /** The track that carries notation and tablature: one measure per measure header of the
        song, the tuning strings, the lyrics, the MIDI instrument and sends, a transposition
        offset and the channel parameters taken over from imported files. */
    class ScoreTrack : public Track
    {
    public:
        /** The element name of a score track in the song file. */
        static constexpr const char* xmlTag = "Track";

        /** The name of the track's level watcher. */
        static constexpr const char* levelWatcherName = "Level";

        /** The "offset" attribute stores the transposition plus this bias. */
        static constexpr int offsetBias = 24;

        /** A score track holding the given (never null) lyric. */
        explicit ScoreTrack (std::shared_ptr<Lyric> lyric);
        ~ScoreTrack() override;

        //==============================================================================
        const char* getXmlTag() const override;
        void setNumber (int newNumber) override;
        std::shared_ptr<Track> clone (SongFactory& factory) const override;
        void copyTo (SongFactory& factory, Track& target, bool withAudio) const override;
        void resetToDefaults() override;
        void readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                      const juce::XmlElement& element, int index) override;
        void writeXml (juce::ZipFile::Builder* archive, juce::XmlElement& element) const override;
        void setSong (Song* newSong) override;
        bool isRemovable() const override;
        juce::String getOptionTitle() const override;
        int validateOption (int option) const override;
        juce::String getOptionText (int option) const override;
        std::shared_ptr<cmn::LevelWatcher> getLevelWatcher() const override;
        int getIconResourceId() const override;

        /** The instrument code: 0 for the drum kit (bank 128), else program + 1. */
        virtual int getInstrument() const;

        //==============================================================================
        /** The transposition in semitones. */
        int getOffset() const noexcept                                      { return offset; }
        void setOffset (int semitones) noexcept                             { offset = semitones; }

        const std::vector<std::shared_ptr<Measure>>& getMeasures() const noexcept { return measures; }
        int getNumMeasures() const noexcept                                 { return (int) measures.size(); }

        /** The measure at the index, or empty. */
        std::shared_ptr<Measure> getMeasure (int index) const;

        /** Inserts a measure at the index (appending out of range); it then refers to this track. */
        void insertMeasure (int index, std::shared_ptr<Measure> measure);

        /** Removes the measure at the index after it dropped its cached picture; out-of-range
            indexes do nothing. */
        void removeMeasure (int index);

        /** The first measure whose header span holds the tick, or empty. */
        std::shared_ptr<Measure> getMeasureAtTick (juce::int64 tick) const;

        /** The measure whose header starts first (the earlier one in the list among equal
            starts), or empty. */
        std::shared_ptr<Measure> getFirstMeasure() const;

        /** Gives the measure the clef, and with toTheEnd also every measure of this track whose
            header starts after the measure's. */
        void setClefFrom (Measure& measure, int clef, bool toTheEnd);

        const std::vector<std::shared_ptr<InstrString>>& getStrings() const noexcept { return strings; }
        int getNumStrings() const noexcept                                  { return (int) strings.size(); }

        /** Appends a tuning string (string 1, the highest, comes first). */
        void addString (std::shared_ptr<InstrString> string);

        /** Removes every tuning string. */
        void clearStrings();

        /** The open notes from the lowest string up to string 1. */
        void getTuning (std::vector<int>& tuning) const;

        /** The note names of the strings in list order. */
        void getStringNames (juce::StringArray& names, bool withOctave) const;

        Lyric& getLyric() const noexcept                                    { return *lyric; }

        const std::vector<std::shared_ptr<ChannelInfoParam>>& getChannelParams() const noexcept { return channelParams; }
        void addChannelParam (std::shared_ptr<ChannelInfoParam> param);
        void clearChannelParams();

        /** A new channel description of the track; the track must belong to a song. */
        std::shared_ptr<ChannelInfo> createChannelInfo (SongFactory& factory) const;

        /** Sets balance, sends, bank, program, volume and the channel parameters from a channel
            description (a null one changes nothing). */
        void applyChannelInfo (const ChannelInfo* info, SongFactory& factory);

        /** The track's own output meter (empty until playback provides one). */
        void setLevelWatcher (std::shared_ptr<cmn::LevelWatcher> watcher);

        //==============================================================================
        /** Refreshes the cached tablature, notation and lane heights from a layout's styles. */
        void updateLayoutHeights (const LayoutStyles& styles);

        int getTablatureHeight() const noexcept                             { return tablatureHeight; }
        int getNotationHeight() const noexcept                              { return notationHeight; }
        int getLaneHeight() const noexcept                                  { return laneHeight; }

    protected:
        /** For the kinds derived from the score track, with their own capability bytes. */
        ScoreTrack (std::shared_ptr<Lyric> lyric, juce::uint8 trackCaps, juce::uint8 mixerCaps, juce::uint8 kindData3);

    private:
        void resetScoreFields();
        void raiseNextTrackNumber();

        int offset = 0;
        std::vector<std::shared_ptr<Measure>> measures;
        std::vector<std::shared_ptr<InstrString>> strings;
        std::shared_ptr<Lyric> lyric;
        std::shared_ptr<cmn::LevelWatcher> levelWatcher;
        std::vector<std::shared_ptr<ChannelInfoParam>> channelParams;
        int tablatureHeight = 0;
        int notationHeight = 0;
        int laneHeight = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrack)
    };

    //==============================================================================
    /** The palette index of a 1-based string: 0 without a track or on a drum-kit track,
        shifted for basses so that a bass string takes the colour of the guitar string of the
        same name. */
    int getColourStringIndex (const ScoreTrack* track, int stringIndex);

    /** The palette entry of a 1-based string (entry 0 when the string has no usable colour). */
    juce::uint32 getStringColour (const ScoreTrack* track, int stringIndex, const StringPalette& palette);
}
