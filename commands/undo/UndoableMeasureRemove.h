#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    struct SongSegment;
    class UndoableMarkers;

    /** A range of measures removed from every track: the record keeps a copy of the measures
        and every marker of the song; undo inserts the measures again at their numbers and puts
        the markers back, redo removes the range again. */
    class UndoableMeasureRemove : public UndoableEdit
    {
    public:
        /** Copies the measures first to last of every score track and the song's markers. */
        UndoableMeasureRemove (SongDoc& document, int firstNumber, int lastNumber);
        ~UndoableMeasureRemove() override;

        const std::shared_ptr<SongSegment>& getSegment() const noexcept  { return segment; }

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        std::shared_ptr<SongSegment> segment;
        const int firstNumber, lastNumber;
        std::shared_ptr<UndoableMarkers> markers;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableMeasureRemove)
    };
}
