#pragma once

#include "score/model/PlayedMeasure.h"

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pvl
{
    class SongFactory;
    class MeasureHeader;
    class Track;
    class GSarnset;
    class ChannelInfo;

    /** The root of the score model: the information texts of a piece, the measure headers shared
        by all tracks, the score tracks, the fixed set of special tracks (metronome, count-in,
        Vorn play-along, plug-in host, movie, master), the backing-audio tracks, the plug-in sets,
        the channel descriptions built for other formats' writers, and the playback map that
        turns ticks into played measures and seconds.

        Tracks and headers are changed on the message thread under the document lock; the song
        takes no lock of its own for them. Its own lock guards only the playback map, which the
        transport, the MIDI player and the track timelines read from their threads.
    */
    class Song
    {
    public:
        /** Hears of score tracks joining and leaving the song, synchronously on the thread that
            makes the change. */
        class Listener
        {
        public:
            virtual ~Listener() = default;

            virtual void trackAdded (const std::shared_ptr<Track>&) {}
            virtual void trackRemoved (const std::shared_ptr<Track>&) {}
        };

        /** The most backing-audio track elements a song file is read with. */
        static constexpr int maxBackingTracks = 128;

        /** The song document's entry that holds the plug-in sets, and its older name. */
        static constexpr const char* pluginSetListEntry = "plg_set_list.dat";
        static constexpr const char* oldPluginSetListEntry = "sarnset_list.xml";

        /** An empty song with its special tracks and one backing-audio track, made by the factory. */
        explicit Song (SongFactory& factory);
        virtual ~Song();

        //==============================================================================
        const juce::String& getName() const noexcept            { return name; }
        void setName (const juce::String& text)                 { name = text; }
        const juce::String& getArtist() const noexcept          { return artist; }
        void setArtist (const juce::String& text)               { artist = text; }
        const juce::String& getAlbum() const noexcept           { return album; }
        void setAlbum (const juce::String& text)                { album = text; }
        const juce::String& getAuthor() const noexcept          { return author; }
        void setAuthor (const juce::String& text)               { author = text; }
        const juce::String& getDate() const noexcept            { return date; }
        void setDate (const juce::String& text)                 { date = text; }
        const juce::String& getCopyright() const noexcept       { return copyright; }
        void setCopyright (const juce::String& text)            { copyright = text; }
        const juce::String& getWriter() const noexcept          { return writer; }
        void setWriter (const juce::String& text)               { writer = text; }
        const juce::String& getTranscriber() const noexcept     { return transcriber; }
        void setTranscriber (const juce::String& text)          { transcriber = text; }
        const juce::String& getRemarks() const noexcept         { return remarks; }
        void setRemarks (const juce::String& text)              { remarks = text; }
        bool isShowRemarks() const noexcept                     { return showRemarks; }
        void setShowRemarks (bool shouldShow) noexcept          { showRemarks = shouldShow; }

        /** Empties the texts, headers and score tracks, resets the special tracks and keeps one
            reset backing-audio track; the plug-in sets go only when asked. */
        void clear (bool clearPluginSets);

        //==============================================================================
        const std::vector<std::shared_ptr<MeasureHeader>>& getMeasureHeaders() const noexcept { return headers; }
        int countMeasureHeaders() const noexcept                { return (int) headers.size(); }

        /** The header at the index, or empty out of range. */
        std::shared_ptr<MeasureHeader> getMeasureHeader (int index) const;

        /** Gives the header this song and inserts it at the index (appending out of range). */
        void insertMeasureHeader (int index, std::shared_ptr<MeasureHeader> header);

        /** Gives the header this song and appends it. */
        void appendMeasureHeader (std::shared_ptr<MeasureHeader> header);

        /** Takes the header at the index out of the list; answers it, or empty out of range. */
        std::shared_ptr<MeasureHeader> removeMeasureHeader (int index);

        /** The header with the smallest start (the earlier one in the list among equal starts). */
        std::shared_ptr<MeasureHeader> getFirstMeasureHeader() const;

        /** The first header whose span holds the tick, or empty. */
        std::shared_ptr<MeasureHeader> findMeasureHeaderAt (juce::int64 tick) const;

        //==============================================================================
        const std::vector<std::shared_ptr<Track>>& getScoreTracks() const noexcept { return scoreTracks; }
        int countScoreTracks() const noexcept                   { return (int) scoreTracks.size(); }

        /** Inserts a score track at the index (appending out of range): the track gets this
            song and loses its channel, is entered under its number, and the listeners hear of it. */
        void insertTrack (std::shared_ptr<Track> track, int index);

        /** Removes a score track from the list and from the number lookup; the listeners hear of it. */
        void removeTrack (const std::shared_ptr<Track>& track);

        /** Moves a score track before the track now at the index (appending out of range). */
        void moveTrack (int index, const std::shared_ptr<Track>& track);

        /** The first score track, or empty. */
        std::shared_ptr<Track> getFirstScoreTrack() const;

        /** The first score track with the number, found by walking the list. */
        std::shared_ptr<Track> findScoreTrack (int number) const;

        /** Enters every score track under its current number again, after tracks were renumbered. */
        void reindexTracks();

        /** The track with the given number: a score track for numbers above 0, a special track
            for its fixed negative number (-32 the first backing-audio track), else empty. */
        std::shared_ptr<Track> getTrackByNumber (int number) const;

        /** The number the next new score track takes; raised by score tracks that join the song
            or are renumbered. */
        int getNextTrackNumber() const noexcept                 { return nextTrackNumber; }
        void setNextTrackNumber (int number) noexcept           { nextTrackNumber = number; }

        //==============================================================================
        const std::shared_ptr<Track>& getMetronomeTrack() const noexcept    { return metronomeTrack; }
        const std::shared_ptr<Track>& getCountInTrack() const noexcept      { return countInTrack; }
        const std::shared_ptr<Track>& getVornTrack() const noexcept         { return vornTrack; }
        const std::shared_ptr<Track>& getPluginHostTrack() const noexcept   { return pluginHostTrack; }
        const std::shared_ptr<Track>& getMovieTrack() const noexcept        { return movieTrack; }
        const std::shared_ptr<Track>& getMasterTrack() const noexcept       { return masterTrack; }

        /** The special tracks shown as control rows: metronome, Vorn play-along, plug-in host, movie. */
        const std::vector<std::shared_ptr<Track>>& getSpecialTracks() const noexcept { return specialTracks; }

        /** The backing-audio tracks; never empty. */
        const std::vector<std::shared_ptr<Track>>& getAudioTracks() const noexcept   { return audioTracks; }

        /** The special tracks followed by the backing-audio tracks. */
        const std::vector<std::shared_ptr<Track>>& getControlTracks() const noexcept { return controlTracks; }

        /** Gives a backing-audio track this song and appends it (and to the control tracks). */
        void appendAudioTrack (std::shared_ptr<Track> track);

        //==============================================================================
        const std::vector<std::shared_ptr<GSarnset>>& getPluginSets() const noexcept { return pluginSets; }
        void addPluginSet (std::shared_ptr<GSarnset> pluginSet);

        /** Rebuilds the channel descriptions: one per score track, in order. */
        const std::vector<std::shared_ptr<ChannelInfo>>& buildChannelInfos (SongFactory& factory);
        const std::vector<std::shared_ptr<ChannelInfo>>& getChannelInfos() const noexcept { return channelInfos; }
        void clearChannelInfos();

        //==============================================================================
        /** Makes the target a copy of this song: texts, headers, score tracks, special tracks and,
            when asked, the backing-audio tracks with their audio. Every copied track belongs to
            the target and is the target's own track of its kind. */
        void copyTo (SongFactory& factory, Song& target, bool withAudio) const;

        /** Fills the song from a "Score" document and its archive. */
        void readXml (SongFactory& factory, juce::ZipFile* archive, const juce::XmlElement& root);

        /** Fills a "Score" root element and adds the plug-in set list (and the tracks' own
            entries) to the archive. */
        void writeXml (juce::ZipFile::Builder* archive, juce::XmlElement& root) const;

        /** The text of the plug-in set list entry (without its trailing zero byte). */
        void pluginSetListToXml (juce::String& text) const;

        /** Replaces the plug-in sets by those of a plug-in set list text of either form; text
            that does not parse, or has another root, changes nothing. */
        void readPluginSetLists (SongFactory& factory, const juce::String& text);

        /** The same from a parsed plug-in set list. */
        void readPluginSetLists (SongFactory& factory, const juce::XmlElement& root);

        //==============================================================================
        /** Rebuilds the playback map from the headers: the measures in playing order (repeats
            and endings unrolled) and one entry per written measure. */
        void rebuildPlaybackMap();

        /** Empties both maps. */
        void clearPlaybackMap();

        /** The number of entries of the played map, or of slots of the written map. */
        int getPlayedMeasureCount (bool played) const;

        /** A copy of the entry at the index; none out of range or for an empty written slot. */
        std::optional<PlayedMeasure> getPlayedMeasure (int index, bool played) const;

        /** The entry that holds the tick: the first entry for ticks before it, the last one for
            ticks after it, none for a tick between written measures or without entries. */
        std::optional<PlayedMeasure> findPlayedMeasureAt (juce::int64 tick, bool played) const;

        /** The seconds at a tick, interpolated inside its entry (extrapolated before the first
            and after the last); 0 without an entry. */
        double tickToSeconds (juce::int64 tick, bool played) const;

        /** The seconds from the first played measure to the end of the last. */
        double getPlayedLengthSeconds() const;

        /** True when the last rebuild stopped at the walk's limit. */
        bool isPlaybackMapTruncated() const;

        /** Raised by every rebuild or clearing of the playback map, so that a caller may keep
            what it derives from the map until the map changes. */
        juce::uint32 getPlaybackMapVersion() const noexcept     { return playbackMapVersion.load(); }

        /** The lock that guards the playback map; hold it around several lookups that must see
            the same map. */
        const juce::CriticalSection& getLock() const noexcept   { return songLock; }

        //==============================================================================
        void addListener (Listener* listener)                   { listeners.add (listener); }
        void removeListener (Listener* listener)                { listeners.remove (listener); }

    private:
        using InfoTexts = std::array<std::pair<const char*, juce::String Song::*>, 9>;

        /** The information texts with their element names in the "info" element, in order. */
        static const InfoTexts& getInfoTexts();

        void rebuildControlTracks();
        void adoptSpecialTrack (const std::shared_ptr<Track>& track);
        const std::vector<PlayedMeasure>& getSearchList (bool played) const;

        juce::String name, artist, album, author, date, copyright, writer, transcriber, remarks;
        bool showRemarks = false;
        std::vector<std::shared_ptr<MeasureHeader>> headers;
        std::vector<std::shared_ptr<Track>> scoreTracks;
        std::map<int, std::shared_ptr<Track>> tracksByNumber;
        std::shared_ptr<Track> vornTrack, pluginHostTrack, movieTrack, metronomeTrack, countInTrack;
        std::shared_ptr<Track> masterTrack;
        std::vector<std::shared_ptr<Track>> audioTracks;
        std::vector<std::shared_ptr<Track>> specialTracks;
        std::vector<std::shared_ptr<Track>> controlTracks;
        std::vector<std::shared_ptr<GSarnset>> pluginSets;
        std::vector<std::shared_ptr<ChannelInfo>> channelInfos;
        int nextTrackNumber = 1;
        juce::ListenerList<Listener> listeners;

        juce::CriticalSection songLock;
        std::vector<PlayedMeasure> playedMap;
        std::vector<std::optional<PlayedMeasure>> writtenMap;
        std::vector<PlayedMeasure> writtenByTick;    // the filled written slots in tick order, for searching
        bool mapTruncated = false;
        std::atomic<juce::uint32> playbackMapVersion { 0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Song)
    };
}
