#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    struct SongSegment;
    class UndoableMarkers;

    /** Measures overwritten by a paste, which may have appended measures at the end of the
        song: undo trims the appended measures and writes the kept measures back over the same
        ticks (with the markers), redo appends them again and writes the pasted measures. */
    class UndoableMeasureReplace : public UndoableEdit
    {
    public:
        /** Copies the measures first to last of every score track and the song's markers. A
            target track number above 0 sends a one-track paste to that track. */
        UndoableMeasureReplace (SongDoc& document, int firstNumber, int lastNumber, int targetTrackNumber);
        ~UndoableMeasureReplace() override;

        /** Takes the caret and a copy of the pasted segment as it was handed to the paste
            (before it was shifted), the number of measures pasted, the number that existed from
            the paste position to the end, and the tick shift. */
        void storeNewState (const SongSegment& pasted, int pastedCount, int availableCount, juce::int64 tickShift);

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        int getAppendedCount() const noexcept       { return pastedCount - availableCount; }

        std::shared_ptr<UndoableMarkers> markers;
        std::shared_ptr<SongSegment> segmentBefore, segmentAfter;
        const int trackNumber;
        int pastedCount = 0, availableCount = 0;
        juce::int64 tickShift = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableMeasureReplace)
    };
}
