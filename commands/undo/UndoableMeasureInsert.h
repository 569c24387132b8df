#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    struct SongSegment;

    /** Measures inserted from a segment (a paste or a repeat of measures): undo removes as many
        measures at the tick where the insertion was made, redo inserts a fresh copy of the
        segment again. */
    class UndoableMeasureInsert : public UndoableEdit
    {
    public:
        /** Notes the start of the caret's measure, where the measures go. A target track
            number above 0 sends a one-track segment to that track. */
        UndoableMeasureInsert (SongDoc& document, int targetTrackNumber);
        ~UndoableMeasureInsert() override;

        /** Takes the caret and a copy of the segment as it was handed to the insertion (before
            it was shifted and numbered), with the number of measures, the number they took and
            the tick shift. */
        void storeNewState (const SongSegment& segment, int count, int measureNumber, juce::int64 tickShift);

        juce::int64 getTick() const noexcept                { return tick; }

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        std::shared_ptr<SongSegment> segment;
        juce::int64 tick = 0;
        const int trackNumber;
        int count = 0;
        int measureNumber = 0;
        juce::int64 tickShift = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableMeasureInsert)
    };
}
