#pragma once

#include "commands/undo/UndonableMeasureValue.h"

namespace pvl
{
    /** A key-signature change over a range of measures and tracks. The old values are kept whole, minor flag included, so that undo gives minor keys back as minor. */
    class UndoableChangeKeySignature : public UndonableMeasureValue
    {
    public:
        /** The kept value: the measure's key signature as stored, minor flag included. Two
            values are equal when their keys are, whatever their minor flags: a change made in
            a minor key reaches the following measures in its relative major. */
        class Value : public IntValue
        {
        public:
            explicit Value (int v) : IntValue (v) {}

            bool equals (const UndonableValue& other) const override
            {
                constexpr int minorFlag = 0x10;
                return (value & ~minorFlag) == (static_cast<const IntValue&> (other).value & ~minorFlag);
            }
        };

        /** A record that writes the given value. */
        UndoableChangeKeySignature (SongDoc& document, int newValue);
        ~UndoableChangeKeySignature() override;

    protected:
        std::shared_ptr<UndonableValue> createNewValue() override;
        std::shared_ptr<UndonableValue> captureValue (const Measure& measure) override;
        void applyValue (ScoreTrack& track, Measure& measure, const UndonableValue& value) override;

    private:
        const int newValue;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChangeKeySignature)
    };
}
