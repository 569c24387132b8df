#pragma once

#include "commands/undo/UndonableMeasureValue.h"

namespace pvl
{
    class TimeSignature;
    struct SongSegment;

    /** A time-signature change over a range of measures. Writing it re-times every following
        header and re-fits the tracks' measures, which may move beats and add measures, so the
        record keeps a copy of every header and every score track's measures when it collects
        (and again before a redo), and its undo puts them back in place: headers and measures
        keep their objects, the kept beats move back into them, and nothing outside the score
        (special and backing-audio tracks) is touched. */
    class UndoableChangeTimeSignature : public UndonableMeasureValue
    {
    public:
        /** The kept value: numerator and denominator duration of the measure's header. */
        class Value : public UndonableValue
        {
        public:
            explicit Value (std::shared_ptr<TimeSignature> ts) : timeSignature (std::move (ts)) {}
            bool equals (const UndonableValue& other) const override;

            const std::shared_ptr<TimeSignature> timeSignature;
        };

        /** A record that writes numerator over the note value. */
        UndoableChangeTimeSignature (SongDoc& document, int numerator, int denominatorValue);
        ~UndoableChangeTimeSignature() override;

        /** Collects as the family does, then keeps the copy of the whole score. */
        bool collect (const SongSegment& selection, bool tillNextChange) override;

    protected:
        std::shared_ptr<UndonableValue> createNewValue() override;
        std::shared_ptr<UndonableValue> captureValue (const Measure& measure) override;
        void applyValue (ScoreTrack& track, Measure& measure, const UndonableValue& value) override;

        /** Re-times the headers after the first and re-fits every track's measures. */
        void afterApply() override;

        void undoChange() override;
        void redoChange() override;

    private:
        void takeScoreCopy();

        std::shared_ptr<TimeSignature> newTimeSignature;
        std::shared_ptr<SongSegment> scoreBefore;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChangeTimeSignature)
    };
}
