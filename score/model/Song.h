#pragma once

#include <juce_core/juce_core.h>
#include <map>
#include <memory>
#include <vector>

namespace pvl
{
    class SongFactory;
    class MeasureHeader;
    class Track;

    /** The root of the score model: the measure headers shared by all tracks and the score
        tracks in display order.

        Tracks and headers are changed on the message thread under the document lock; the song
        takes no lock of its own for them.
    */
    class Song
    {
    public:
        /** An empty song made by the given factory. */
        explicit Song (SongFactory& factory);
        virtual ~Song();

        //==============================================================================
        const std::vector<std::shared_ptr<MeasureHeader>>& getMeasureHeaders() const noexcept { return headers; }
        int countMeasureHeaders() const noexcept                    { return (int) headers.size(); }

        /** The header at the index, or empty out of range. */
        std::shared_ptr<MeasureHeader> getMeasureHeader (int index) const;

        /** Gives the header this song and inserts it at the index (appending out of range). */
        void insertMeasureHeader (int index, std::shared_ptr<MeasureHeader> header);

        /** Gives the header this song and appends it. */
        void appendMeasureHeader (std::shared_ptr<MeasureHeader> header);

        //==============================================================================
        const std::vector<std::shared_ptr<Track>>& getScoreTracks() const noexcept { return scoreTracks; }
        int countScoreTracks() const noexcept                       { return (int) scoreTracks.size(); }

        /** Inserts a score track at the index (appending out of range): the track gets this
            song and loses its channel, and is entered under its number. */
        void insertTrack (std::shared_ptr<Track> track, int index);

        /** Removes a score track from the list and from the number lookup. */
        void removeTrack (const std::shared_ptr<Track>& track);

        /** The score track with the given positive number, or empty. */
        std::shared_ptr<Track> getTrackByNumber (int number) const;

        /** The number the next new score track takes; raised by score tracks that join the song
            or are renumbered. */
        int getNextTrackNumber() const noexcept                     { return nextTrackNumber; }
        void setNextTrackNumber (int number) noexcept               { nextTrackNumber = number; }

    private:
        std::vector<std::shared_ptr<MeasureHeader>> headers;
        std::vector<std::shared_ptr<Track>> scoreTracks;
        std::map<int, std::shared_ptr<Track>> tracksByNumber;
        int nextTrackNumber = 1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Song)
    };
}
