#pragma once

#include "commands/undo/UndonableMeasureValue.h"

namespace pvl
{
    class TimeSignature;
    struct SongSegment;

    /** A time-signature change over a range of measures. Writing it re-times every following
        header and re-fits the tracks' measures, which may move beats and add measures.

        When the re-fit will only move beats between measures (every beat fits whole into the
        measure it lands in), the record keeps where each beat was and where the change put
        it, and each header's start and time signature; undo takes the beats from where the
        change put them back to their measures, and nothing is copied or freed. Otherwise (beats get cut at barlines, tied over or merged) it keeps
        a copy of every header and every score track's measures, and its undo puts them back in
        place: headers and measures keep their objects and the kept beats move back into them.
        Either is taken when the record collects and again before a redo, and nothing outside
        the score (special and backing-audio tracks) is touched. */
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
        struct KeptPlacement;

        void takeScoreCopy();
        std::unique_ptr<KeptPlacement> keepPlacement() const;
        void notePlacesAfter (KeptPlacement& kept);
        void restorePlacement (const KeptPlacement& kept);
        void restoreScoreCopy (const SongSegment& kept);

        std::shared_ptr<TimeSignature> newTimeSignature;
        std::unique_ptr<KeptPlacement> placementBefore;
        std::shared_ptr<SongSegment> scoreBefore;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChangeTimeSignature)
    };
}
