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
        auto value = std::make_shared<Value> (measure.getHeader()->getTripletFeel());
        value->measureNumber = measure.getHeader()->getNumber();
        return value;
    }

    void UndoableChangeTripletFeel::applyValue (ScoreTrack&, Measure& measure, const UndonableValue& value)
    {
        const int v = static_cast<const Value&> (value).value;
        if (auto& header = measure.getHeader(); header != nullptr && header->getTripletFeel() != v)
            header->setTripletFeel (v);
    }
}
