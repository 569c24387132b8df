#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    /** A measure added at a number: undo removes the measure with that number from every
        track, redo inserts a new one there again. */
    class UndoableMeasureAdd : public UndoableEdit
    {
    public:
        UndoableMeasureAdd (SongDoc& document, int measureNumber);
        ~UndoableMeasureAdd() override;

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        const int measureNumber;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableMeasureAdd)
    };
}
