#pragma once

#include "commands/undo/UndonableMeasureValue.h"

namespace pvl
{
    /** A triplet-feel change of the measure headers of a range of measures. */
    class UndoableChangeTripletFeel : public UndonableMeasureValue
    {
    public:
        /** The kept value: the triplet feel of the measure's header. */
        using Value = IntValue;

        /** A record that writes the given value. */
        UndoableChangeTripletFeel (SongDoc& document, int newValue);
        ~UndoableChangeTripletFeel() override;

    protected:
        std::shared_ptr<UndonableValue> createNewValue() override;
        std::shared_ptr<UndonableValue> captureValue (const Measure& measure) override;
        void applyValue (ScoreTrack& track, Measure& measure, const UndonableValue& value) override;

    private:
        const int newValue;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChangeTripletFeel)
    };
}
