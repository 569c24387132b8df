#pragma once

#include "commands/undo/UndonableMeasureValue.h"

namespace pvl
{
    /** A clef change over a range of measures and tracks. */
    class UndoableChangeClef : public UndonableMeasureValue
    {
    public:
        /** The kept value: the measure's clef code. */
        using Value = IntValue;

        /** A record that writes the given value. */
        UndoableChangeClef (SongDoc& document, int newValue);
        ~UndoableChangeClef() override;

    protected:
        std::shared_ptr<UndonableValue> createNewValue() override;
        std::shared_ptr<UndonableValue> captureValue (const Measure& measure) override;
        void applyValue (ScoreTrack& track, Measure& measure, const UndonableValue& value) override;

    private:
        const int newValue;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChangeClef)
    };
}
