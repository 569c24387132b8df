#include "commands/undo/UndoableChangeTimeSignature.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/layout/SongSegmentHelper.h"
#include "score/layout/TrackManager.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/TimeSignature.h"
#include "score/model/TrackSegment.h"

namespace pvl
{
    namespace
    {
        bool sameDuration (const Duration& a, const Duration& b)
        {
            return a.getValue() == b.getValue() && a.isDotted() == b.isDotted()
                && a.isDoubleDotted() == b.isDoubleDotted()
                && a.getDivisionType().getEnters() == b.getDivisionType().getEnters()
                && a.getDivisionType().getTimes() == b.getDivisionType().getTimes();
        }

        bool sameTimeSignature (const TimeSignature& a, const TimeSignature& b)
        {
            return a.getNumerator() == b.getNumerator() && sameDuration (a.getDenominator(), b.getDenominator());
        }
    }

    bool UndoableChangeTimeSignature::Value::equals (const UndonableValue& other) const
    {
        return sameTimeSignature (*timeSignature, *static_cast<const Value&> (other).timeSignature);
    }

    UndoableChangeTimeSignature::UndoableChangeTimeSignature (SongDoc& doc, int numerator, int denominatorValue)
        : UndonableMeasureValue (doc),
          newTimeSignature (doc.getSongFactory().createTimeSignature (numerator, denominatorValue))
    {
    }

    UndoableChangeTimeSignature::~UndoableChangeTimeSignature() = default;

    bool UndoableChangeTimeSignature::collect (const SongSegment& selection, bool tillNextChange)
    {
        UndonableMeasureValue::collect (selection, tillNextChange);
        takeScoreCopy();
        return true;
    }

    std::shared_ptr<UndonableMeasureValue::UndonableValue> UndoableChangeTimeSignature::createNewValue()
    {
        auto copy = getSongFactory().createTimeSignature();
        newTimeSignature->copyTo (*copy);
        return std::make_shared<Value> (copy);
    }

    std::shared_ptr<UndonableMeasureValue::UndonableValue> UndoableChangeTimeSignature::captureValue (const Measure& measure)
    {
        auto copy = getSongFactory().createTimeSignature();
        measure.getHeader()->getTimeSignature().copyTo (*copy);
        return std::make_shared<Value> (copy);
    }

    void UndoableChangeTimeSignature::applyValue (ScoreTrack&, Measure& measure, const UndonableValue& value)
    {
        const auto& wanted = *static_cast<const Value&> (value).timeSignature;
        auto& current = measure.getHeader()->getTimeSignature();

        if (! sameTimeSignature (current, wanted))
            wanted.copyTo (current);
    }

    void UndoableChangeTimeSignature::afterApply()
    {
        auto* song = getSong();

        if (song == nullptr || song->countMeasureHeaders() == 0)
            return;

        auto& headers = song->getMeasureHeaders();

        for (size_t i = 1; i < headers.size(); ++i)
        {
            auto& header = *headers[i];
            auto& previous = *headers[i - 1];

            if (const auto& marker = header.getMarker())
                marker->setMeasure (header.getNumber());

            header.setStart (previous.getStart() + previous.getLength());
        }

        auto& tracks = getSongManager().getTrackManager();
        const auto firstStart = headers.front()->getStart();

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
                tracks.refitMeasuresFrom (*scoreTrack, firstStart);
    }

    void UndoableChangeTimeSignature::undoChange()
    {
        auto* song = getSong();

        if (song != nullptr && scoreBefore != nullptr)
        {
            auto& manager = getSongManager();
            auto& factory = getSongFactory();
            const auto& keptHeaders = scoreBefore->headers;

            // Re-fitting may have added measures at the end: the song gets its old length back.
            while (song->countMeasureHeaders() > (int) keptHeaders.size() && manager.removeLastMeasure (song)) {}
            while (song->countMeasureHeaders() < (int) keptHeaders.size() && manager.appendMeasure (song) != nullptr) {}

            for (size_t i = 0; i < keptHeaders.size(); ++i)
                if (auto live = song->getMeasureHeader ((int) i))
                    keptHeaders[i]->copyTo (factory, *live, true);

            for (auto& trackSegment : scoreBefore->trackSegments)
            {
                auto track = findScoreTrack (trackSegment->getTrackNumber());

                if (track == nullptr)
                    continue;

                auto& kept = trackSegment->getMeasures();

                // The kept beats move back into the live measures; what they replace goes
                // into the copy, which is taken anew before a redo.
                for (int i = 0; i < (int) kept.size() && i < track->getNumMeasures(); ++i)
                {
                    auto live = track->getMeasure (i);
                    live->dropLayoutCache();
                    UndoableMeasureGeneric::tradeContent (*live, *kept[(size_t) i]);
                }
            }

            scoreBefore.reset();
        }

        updateViews();
    }

    void UndoableChangeTimeSignature::redoChange()
    {
        takeScoreCopy();
        UndonableMeasureValue::redoChange();
    }

    void UndoableChangeTimeSignature::takeScoreCopy()
    {
        auto* song = getSong();
        scoreBefore = SongSegmentHelper (getDocument().getSongManager())
                          .copyRange (song, 1, song != nullptr ? song->countMeasureHeaders() : 0, nullptr);
    }
}
