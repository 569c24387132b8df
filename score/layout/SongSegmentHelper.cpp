#include "score/layout/SongSegmentHelper.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/layout/TrackManager.h"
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
        juce::int64 getSpan (const SongSegment::HeaderList& headers)
        {
            auto& last = *headers.back();
            return last.getStart() + last.getLength() - headers.front()->getStart();
        }
    }

    SongSegmentHelper::SongSegmentHelper (std::shared_ptr<SongManager> manager) : songManager (std::move (manager))
    {
        jassert (songManager != nullptr);
    }

    SongSegmentHelper::~SongSegmentHelper() = default;

    void SongSegmentHelper::clampNumberRange (const Song* song, int& first, int& last) const
    {
        if (last < first)
            std::swap (first, last);

        first = std::max (first, 1);
        last = std::min (last, song != nullptr ? song->countMeasureHeaders() : 0);
    }

    std::shared_ptr<SongSegment> SongSegmentHelper::createSegment (Song* song, int first, int last, const ScoreTrack* track)
    {
        clampNumberRange (song, first, last);

        SongSegment view;

        if (song == nullptr)
            return view.copyMeasureHeaders (*songManager->getFactory());

        for (int number = first; number <= last; ++number)
            if (auto header = songManager->findMeasureHeader (song, number))
                view.headers.push_back (header);

        auto& tracks = songManager->getTrackManager();

        auto addTrack = [&] (const ScoreTrack& scoreTrack)
        {
            SongSegment::MeasureList measures;

            for (int number = first; number <= last; ++number)
                if (auto measure = tracks.findMeasure (scoreTrack, number))
                    measures.push_back (measure);

            view.trackSegments.push_back (std::make_shared<TrackSegment> (scoreTrack.getNumber(), std::move (measures)));
        };

        if (track != nullptr)
        {
            addTrack (*track);
        }
        else
        {
            for (auto& t : song->getScoreTracks())
                if (auto* scoreTrack = dynamic_cast<const ScoreTrack*> (t.get()))
                    addTrack (*scoreTrack);
        }

        return view.copyMeasureHeaders (*songManager->getFactory());
    }

    std::shared_ptr<SongSegment> SongSegmentHelper::repeatSegment (const SongSegment& segment, int times)
    {
        auto& factory = *songManager->getFactory();
        auto& measures = songManager->getMeasureManager();
        auto result = segment.copyMeasureHeaders (factory);
        const auto count = result->headers.size();

        if (count == 0)
            return result;

        const auto span = getSpan (result->headers);

        for (int k = 1; k < times; ++k)
        {
            for (size_t i = 0; i < count; ++i)
            {
                auto header = factory.createMeasureHeader();
                result->headers[i]->copyTo (factory, *header, true);
                header->setNumber (header->getNumber() + (int) count * k);
                header->setStart (header->getStart() + span * k);
                result->headers.push_back (header);

                for (auto& trackSegment : result->trackSegments)
                {
                    auto& list = trackSegment->getMeasures();

                    if (i >= list.size())
                        continue;

                    auto measure = list[i]->clone (factory, header);
                    measures.shiftMeasureBeats (measure.get(), span * k);
                    list.push_back (measure);
                }
            }
        }

        return result;
    }

    void SongSegmentHelper::insertSegment (Song* song, SongSegment& segment, int number, juce::int64 offset, int targetTrack)
    {
        if (song == nullptr || segment.headers.empty()
             || ! juce::isPositiveAndNotGreaterThan (number - 1, song->countMeasureHeaders()))
            return;

        auto& headers = segment.headers;
        const auto count = (int) headers.size();

        for (size_t i = 0; i < headers.size(); ++i)
        {
            headers[i]->setStart (headers[i]->getStart() + offset);
            headers[i]->setNumber (number + (int) i);
        }

        const auto span = getSpan (headers);

        SongManager::HeaderList following;
        songManager->collectMeasureHeadersFrom (following, song, headers.front()->getStart());
        songManager->moveMeasureHeaders (song, following, span, count, true);

        for (auto& header : headers)
            song->insertMeasureHeader (header->getNumber() - 1, header);

        auto& tracks = songManager->getTrackManager();
        const bool toTarget = targetTrack > 0 && segment.trackSegments.size() == 1;

        for (auto& track : song->getScoreTracks())
        {
            auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get());

            if (scoreTrack == nullptr)
                continue;

            std::shared_ptr<TrackSegment> trackSegment;

            if (toTarget)
                trackSegment = scoreTrack->getNumber() == targetTrack ? segment.trackSegments.front() : nullptr;
            else
                trackSegment = segment.findTrackSegment (scoreTrack->getNumber());

            SongSegment::MeasureList measures;

            // A track segment that does not hold one measure per header would break the song's
            // structure: the track gets empty measures instead.
            if (trackSegment != nullptr && (int) trackSegment->getMeasures().size() == count)
            {
                measures = trackSegment->getMeasures();
            }
            else
            {
                auto neighbour = tracks.findMeasure (*scoreTrack, number < 2 ? number + count : number - 1);
                createMeasures (count, neighbour != nullptr ? neighbour->getClef() : (int) Measure::trebleClef,
                                neighbour != nullptr ? neighbour->getKeySignature() & ~Measure::minorKeyFlag : 0,
                                measures);
            }

            for (int i = 0; i < count; ++i)
            {
                measures[(size_t) i]->setHeader (headers[(size_t) i]);
                songManager->getMeasureManager().shiftMeasureBeats (measures[(size_t) i].get(), offset);
            }

            insertMeasures (*scoreTrack, measures);
        }
    }

    void SongSegmentHelper::pasteSegment (Song* song, SongSegment& segment, juce::int64 offset, int targetTrack)
    {
        if (song == nullptr || segment.headers.empty())
            return;

        auto& factory = *songManager->getFactory();
        auto& measures = songManager->getMeasureManager();
        const bool replaceHeaders = targetTrack == 0 || song->countScoreTracks() == 1;

        for (auto& header : segment.headers)
            header->setStart (header->getStart() + offset);

        SongSegment::HeaderList targets;

        for (auto& header : segment.headers)
        {
            auto target = songManager->findMeasureHeaderAtTick (song, header->getStart());
            targets.push_back (target);

            if (target == nullptr || ! replaceHeaders)
                continue;

            header->copyTo (factory, *target, false);

            // The following headers close up behind a header whose length changed; their beats
            // move with them.
            auto running = target->getStart() + target->getLength();

            for (auto& following : song->getMeasureHeaders())
            {
                if (following->getNumber() <= target->getNumber())
                    continue;

                if (const auto delta = running - following->getStart(); delta != 0)
                {
                    songManager->shiftMeasureBeats (song, *following, delta);
                    following->setStart (running);
                }

                running += following->getLength();
            }
        }

        const bool toTarget = targetTrack > 0 && segment.trackSegments.size() == 1;
        auto& tracks = songManager->getTrackManager();

        for (auto& trackSegment : segment.trackSegments)
        {
            auto* track = dynamic_cast<ScoreTrack*> (song->findScoreTrack (toTarget ? targetTrack : trackSegment->getTrackNumber()).get());

            if (track == nullptr)
                continue;

            auto& list = trackSegment->getMeasures();

            for (size_t i = 0; i < list.size() && i < targets.size(); ++i)
            {
                if (targets[i] == nullptr)
                    continue;

                auto& measure = list[i];
                measure->setHeader (targets[i]);
                measures.shiftMeasureBeats (measure.get(), offset);
                measures.removeVoicesOutOfMeasure (measure.get());
                measures.removeNotesAboveString (measure.get(), track->getNumStrings());
                tracks.replaceMeasure (*track, *measure);
            }
        }
    }

    void SongSegmentHelper::createMeasures (int count, int clef, int key, std::vector<std::shared_ptr<Measure>>& out) const
    {
        auto& factory = *songManager->getFactory();
        auto placeholder = factory.createMeasureHeader();

        for (int i = 0; i < count; ++i)
        {
            auto measure = factory.createMeasure (placeholder);
            measure->setClef (clef);
            measure->setKeySignature (key);
            out.push_back (measure);
        }
    }

    void SongSegmentHelper::insertMeasures (ScoreTrack& track, const std::vector<std::shared_ptr<Measure>>& list)
    {
        for (auto& measure : list)
        {
            songManager->getMeasureManager().removeNotesAboveString (measure.get(), track.getNumStrings());
            track.insertMeasure (measure->getHeader()->getNumber() - 1, measure);
        }
    }
}
