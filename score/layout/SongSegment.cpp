#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/TrackSegment.h"

#include <algorithm>

namespace pvl
{
    namespace
    {
        int numberOf (const Measure& measure)   { return measure.getHeader()->getNumber(); }
    }

    void SongSegment::addMeasure (const std::shared_ptr<Measure>& measure)
    {
        if (measure == nullptr || measure->getTrack() == nullptr || measure->getHeader() == nullptr)
            return;

        auto& header = measure->getHeader();

        if (std::find (headers.begin(), headers.end(), header) == headers.end())
            headers.push_back (header);

        const auto trackNumber = measure->getTrack()->getNumber();

        if (auto trackSegment = findTrackSegment (trackNumber))
        {
            auto& measures = trackSegment->getMeasures();

            if (std::find (measures.begin(), measures.end(), measure) == measures.end())
                measures.push_back (measure);
        }
        else
        {
            trackSegments.push_back (std::make_shared<TrackSegment> (trackNumber, MeasureList { measure }));
        }
    }

    void SongSegment::addMeasures (const MeasureList& measures)
    {
        for (auto& measure : measures)
            addMeasure (measure);

        sortAll();
    }

    void SongSegment::sortAll()
    {
        sortMeasureHeaders (headers);

        for (auto& trackSegment : trackSegments)
            std::stable_sort (trackSegment->getMeasures().begin(), trackSegment->getMeasures().end(),
                              [] (auto& a, auto& b) { return numberOf (*a) < numberOf (*b); });
    }

    void SongSegment::completeTracks()
    {
        if (headers.empty() || trackSegments.empty())
            return;

        sortMeasureHeaders (headers);

        auto* song = headers.front()->getSong();

        if (song == nullptr)
            return;

        const auto lo = std::min (headers.front()->getNumber(), headers.back()->getNumber());
        const auto hi = std::max (headers.front()->getNumber(), headers.back()->getNumber());

        for (auto& track : song->getScoreTracks())
        {
            auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get());

            if (scoreTrack == nullptr || findTrackSegment (track->getNumber()) != nullptr)
                continue;

            for (auto& measure : scoreTrack->getMeasures())
            {
                const auto number = numberOf (*measure);

                if (number > hi)
                    break;

                if (number >= lo)
                    addMeasure (measure);
            }
        }

        sortAll();
    }

    std::shared_ptr<SongSegment> SongSegment::subSegment (int first, int last) const
    {
        auto result = std::make_shared<SongSegment>();

        for (auto& trackSegment : trackSegments)
            for (auto& measure : trackSegment->getMeasures())
                if (numberOf (*measure) >= first && numberOf (*measure) <= last)
                    result->addMeasure (measure);

        result->sortAll();
        return result;
    }

    std::shared_ptr<SongSegment> SongSegment::copyMeasureHeaders (SongFactory& factory) const
    {
        auto result = std::make_shared<SongSegment>();

        for (auto& header : headers)
        {
            auto copy = factory.createMeasureHeader();
            header->copyTo (factory, *copy, true);
            result->headers.push_back (copy);
        }

        for (auto& trackSegment : trackSegments)
            result->trackSegments.push_back (std::shared_ptr<TrackSegment> (trackSegment->clone (factory, result->headers)));

        return result;
    }

    void SongSegment::collectMeasures (MeasureList& out) const
    {
        for (auto& trackSegment : trackSegments)
            for (auto& measure : trackSegment->getMeasures())
                out.push_back (measure);
    }

    std::pair<int, int> SongSegment::getNumberRange() const
    {
        if (headers.empty() || trackSegments.empty())
            return { 0, 0 };

        const auto first = headers.front()->getNumber();
        const auto last = headers.back()->getNumber();
        return { std::min (first, last), std::max (first, last) };
    }

    bool SongSegment::coversAllTracks() const
    {
        if (headers.empty())
            return false;

        auto* song = headers.front()->getSong();

        if (song == nullptr)
            return false;

        for (auto& track : song->getScoreTracks())
            if (findTrackSegment (track->getNumber()) == nullptr)
                return false;

        return true;
    }

    std::shared_ptr<TrackSegment> SongSegment::findTrackSegment (int trackNumber) const
    {
        for (auto& trackSegment : trackSegments)
            if (trackSegment->getTrackNumber() == trackNumber)
                return trackSegment;

        return {};
    }

    void SongSegment::sortMeasureHeaders (HeaderList& list)
    {
        std::stable_sort (list.begin(), list.end(), [] (auto& a, auto& b) { return a->getNumber() < b->getNumber(); });
    }
}
