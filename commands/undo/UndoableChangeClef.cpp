#include "commands/undo/UndoableChangeClef.h"

#include "score/model/Measure.h"

namespace pvl
{
    UndoableChangeClef::UndoableChangeClef (SongDoc& doc, int v) : UndonableMeasureValue (doc), newValue (v) {}
    UndoableChangeClef::~UndoableChangeClef() = default;

    std::shared_ptr<UndonableMeasureValue::UndonableValue> UndoableChangeClef::createNewValue()
    {
        return std::make_shared<Value> (newValue);
    }

    std::shared_ptr<UndonableMeasureValue::UndonableValue> UndoableChangeClef::captureValue (const Measure& measure)
    {
        return std::make_shared<Value> (measure.getClef());
    }

    void UndoableChangeClef::applyValue (ScoreTrack&, Measure& measure, const UndonableValue& value)
    {
        const int v = static_cast<const Value&> (value).value;
        measure.setClef (v);
    }
}
