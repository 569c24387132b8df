#include "commands/undo/UndoableChangeTripletFeel.h"

#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"

namespace pvl
{
    UndoableChangeTripletFeel::UndoableChangeTripletFeel (SongDoc& doc, int v) : UndonableMeasureValue (doc), newValue (v) {}
    UndoableChangeTripletFeel::~UndoableChangeTripletFeel() = default;

    std::shared_ptr<UndonableMeasureValue::UndonableValue> UndoableChangeTripletFeel::createNewValue()
    {
        return std::make_shared<Value> (newValue);
    }

    std::shared_ptr<UndonableMeasureValue::UndonableValue> UndoableChangeTripletFeel::captureValue (const Measure& measure)
    {
        return std::make_shared<Value> (measure.getHeader()->getTripletFeel());
    }

    void UndoableChangeTripletFeel::applyValue (ScoreTrack&, Measure& measure, const UndonableValue& value)
    {
        const int v = static_cast<const Value&> (value).value;
        if (auto& header = measure.getHeader(); header != nullptr && header->getTripletFeel() != v)
            header->setTripletFeel (v);
    }
}
