#include "commands/undo/UndoableChangeKeySignature.h"

#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"

namespace pvl
{
    UndoableChangeKeySignature::UndoableChangeKeySignature (SongDoc& doc, int v) : UndonableMeasureValue (doc), newValue (v) {}
    UndoableChangeKeySignature::~UndoableChangeKeySignature() = default;

    std::shared_ptr<UndonableMeasureValue::UndonableValue> UndoableChangeKeySignature::createNewValue()
    {
        return std::make_shared<Value> (newValue);
    }

    std::shared_ptr<UndonableMeasureValue::UndonableValue> UndoableChangeKeySignature::captureValue (const Measure& measure)
    {
        auto value = std::make_shared<Value> (measure.getKeySignature());
        value->measureNumber = measure.getHeader()->getNumber();
        return value;
    }

    void UndoableChangeKeySignature::applyValue (ScoreTrack&, Measure& measure, const UndonableValue& value)
    {
        const int v = static_cast<const Value&> (value).value;
        measure.setKeySignature (v);
    }
}
