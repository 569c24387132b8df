#include "commands/undo/UndoableChangeKeySignature.h"

#include "score/model/Measure.h"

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
        return std::make_shared<Value> (measure.getKeySignature());
    }

    void UndoableChangeKeySignature::applyValue (ScoreTrack&, Measure& measure, const UndonableValue& value)
    {
        const int v = static_cast<const Value&> (value).value;
        measure.setKeySignature (v);
    }
}
