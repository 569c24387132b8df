#include "score/model/TrackSegment.h"
#include "score/model/Measure.h"

namespace pvl
{
    TrackSegment::TrackSegment (int number, std::vector<std::shared_ptr<Measure>> m)
        : trackNumber (number), measures (std::move (m))
    {
    }

    TrackSegment::~TrackSegment() = default;

    std::unique_ptr<TrackSegment> TrackSegment::clone (SongFactory& factory,
                                                       const std::vector<std::shared_ptr<MeasureHeader>>& headers) const
    {
        jassert (headers.size() >= measures.size());

        std::vector<std::shared_ptr<Measure>> copies;
        const auto count = std::min (headers.size(), measures.size());

        for (size_t i = 0; i < count; ++i)
            copies.push_back (measures[i]->clone (factory, headers[i]));

        return std::make_unique<TrackSegment> (trackNumber, std::move (copies));
    }
}
