#include "commands/undo/UndonableMeasureValue.h"

#include "score/doc/SongDoc.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/TrackSegment.h"

namespace pvl
{
    UndonableMeasureValue::UndonableMeasureValue (SongDoc& doc) : UndoableEdit (doc) {}
    UndonableMeasureValue::~UndonableMeasureValue() = default;

    void UndonableMeasureValue::afterApply() {}

    bool UndonableMeasureValue::collect (const SongSegment& selection, bool tillNextChange)
    {
        newValue = createNewValue();
        oldValues.clear();

        int first = 0, last = 0;

        if (! selection.headers.empty() && ! selection.trackSegments.empty())
        {
            const int a = selection.headers.front()->getNumber();
            const int b = selection.headers.back()->getNumber();
            first = std::min (a, b);
            last = std::max (a, b);
        }

        auto* song = getSong();

        if (song == nullptr)
            return true;

        for (auto& track : song->getScoreTracks())
        {
            auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get());

            if (scoreTrack == nullptr || selection.findTrackSegment (track->getNumber()) == nullptr)
                continue;

            auto info = std::make_shared<UndonableInfo>();
            info->trackNumber = track->getNumber();
            std::shared_ptr<UndonableValue> reference;

            for (auto& measure : scoreTrack->getMeasures())
            {
                const int number = measure->getHeader()->getNumber();

                if (number < first)
                    continue;

                auto value = captureValue (*measure);
                value->measureNumber = number;

                if (number == first)
                    reference = value;

                if (tillNextChange ? (reference == nullptr || ! value->equals (*reference)) : number > last)
                    break;

                info->values.push_back (value);
            }

            if (! info->values.empty())
                oldValues.push_back (info);
        }

        return true;
    }

    template <typename Function>
    void UndonableMeasureValue::forEachKeptMeasure (Function&& function)
    {
        for (auto& info : oldValues)
        {
            auto track = findScoreTrack (info->trackNumber);

            if (track == nullptr)
                continue;

            const auto& measures = track->getMeasures();

            for (auto& value : info->values)
            {
                // A measure is normally found at the place its number gives.
                const auto index = (size_t) value->measureNumber - 1;

                if (index < measures.size() && measures[index]->getHeader()->getNumber() == value->measureNumber)
                {
                    function (*track, *measures[index], *value);
                    continue;
                }

                for (auto& measure : measures)
                    if (measure->getHeader()->getNumber() == value->measureNumber)
                    {
                        function (*track, *measure, *value);
                        break;
                    }
            }
        }
    }

    bool UndonableMeasureValue::applyNewValue()
    {
        if (newValue != nullptr)
            forEachKeptMeasure ([this] (ScoreTrack& track, Measure& measure, const UndonableValue&)
                                { applyValue (track, measure, *newValue); });

        afterApply();
        return true;
    }

    void UndonableMeasureValue::undoChange()
    {
        forEachKeptMeasure ([this] (ScoreTrack& track, Measure& measure, const UndonableValue& old)
                            { applyValue (track, measure, old); });
        updateViews();
    }

    void UndonableMeasureValue::redoChange()
    {
        applyNewValue();
        updateViews();
    }
}
