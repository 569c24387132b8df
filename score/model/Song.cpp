#include "score/model/Song.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Track.h"

namespace pvl
{
    Song::Song (SongFactory&)
    {
    }

    Song::~Song() = default;

    std::shared_ptr<MeasureHeader> Song::getMeasureHeader (int index) const
    {
        return juce::isPositiveAndBelow (index, countMeasureHeaders()) ? headers[(size_t) index] : nullptr;
    }

    void Song::insertMeasureHeader (int index, std::shared_ptr<MeasureHeader> header)
    {
        if (header == nullptr)
            return;

        header->setSong (this);

        if (juce::isPositiveAndNotGreaterThan (index, countMeasureHeaders()))
            headers.insert (headers.begin() + index, std::move (header));
        else
            headers.push_back (std::move (header));
    }

    void Song::appendMeasureHeader (std::shared_ptr<MeasureHeader> header)
    {
        insertMeasureHeader (-1, std::move (header));
    }

    void Song::insertTrack (std::shared_ptr<Track> track, int index)
    {
        if (track == nullptr)
            return;

        const bool inRange = juce::isPositiveAndBelow (index, countScoreTracks());

        track->setSong (this);
        track->setChannelId (-1);

        if (inRange)
            scoreTracks.insert (scoreTracks.begin() + index, track);
        else
            scoreTracks.push_back (track);

        tracksByNumber[track->getNumber()] = track;
    }

    void Song::removeTrack (const std::shared_ptr<Track>& track)
    {
        if (track == nullptr)
            return;

        scoreTracks.erase (std::remove (scoreTracks.begin(), scoreTracks.end(), track), scoreTracks.end());

        tracksByNumber.erase (track->getNumber());

        track->setChannelId (-1);
    }

    std::shared_ptr<Track> Song::getTrackByNumber (int number) const
    {
        if (number <= 0)
            return {};

        auto entry = tracksByNumber.find (number);
        return entry != tracksByNumber.end() ? entry->second : nullptr;
    }
}
