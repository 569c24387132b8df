#pragma once

#include "commands/undo/UndoableEdit.h"

#include <vector>

namespace pvl
{
    class Measure;
    struct SongSegment;

    /** The base of the records of one value of measures (clef, key signature, time signature,
        triplet feel) changed over a range of measures and tracks: it keeps the new value and,
        per touched score track, the old value of every touched measure, and writes them back
        by track number and measure number.

        The command builds the record, calls collect with its selection before the change, and
        applyNewValue to make the change; redo applies the new value again.
    */
    class UndonableMeasureValue : public UndoableEdit
    {
    public:
        /** One value of one measure; each record's nested Value adds the value itself. */
        class UndonableValue
        {
        public:
            virtual ~UndonableValue() = default;

            /** True when the other value (of the same kind) holds the same value. */
            virtual bool equals (const UndonableValue& other) const = 0;

            /** The number of the measure the value was taken from; 0 for a new value. */
            int measureNumber = 0;
        };

        /** A kept value that is one integer of the measure (a clef code, a key signature as
            stored, a triplet feel). */
        class IntValue : public UndonableValue
        {
        public:
            explicit IntValue (int v) : value (v) {}
            bool equals (const UndonableValue& other) const override   { return value == static_cast<const IntValue&> (other).value; }

            const int value;
        };

        /** The old values of one score track, in the track's measure order. */
        struct UndonableInfo
        {
            int trackNumber = 0;
            std::vector<std::shared_ptr<UndonableValue>> values;
        };

        ~UndonableMeasureValue() override;

        /** Takes the new value and the old values of the selected measures: from the selection's
            first measure to its last or, with tillNextChange, on through the following measures
            of the same value. Always true. */
        virtual bool collect (const SongSegment& selection, bool tillNextChange);

        /** Writes the new value into every collected measure, then runs afterApply. Always true. */
        bool applyNewValue();

        const std::shared_ptr<UndonableValue>& getNewValue() const noexcept          { return newValue; }
        const std::vector<std::shared_ptr<UndonableInfo>>& getOldValues() const noexcept { return oldValues; }

    protected:
        explicit UndonableMeasureValue (SongDoc& document);

        /** A value object holding the record's new value, numbered 0. */
        virtual std::shared_ptr<UndonableValue> createNewValue() = 0;

        /** A value object holding the measure's current value; collect numbers it. */
        virtual std::shared_ptr<UndonableValue> captureValue (const Measure& measure) = 0;

        /** Writes the value into the measure. */
        virtual void applyValue (ScoreTrack& track, Measure& measure, const UndonableValue& value) = 0;

        /** Runs once after the new value was written everywhere. */
        virtual void afterApply();

        void undoChange() override;
        void redoChange() override;

    private:
        /** Calls the function for each kept value with the live track and measure it belongs
            to; values whose track or measure is gone are skipped. */
        template <typename Function>
        void forEachKeptMeasure (Function&& function);

        std::shared_ptr<UndonableValue> newValue;
        std::vector<std::shared_ptr<UndonableInfo>> oldValues;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndonableMeasureValue)
    };
}
