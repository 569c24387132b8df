#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    /** A change of one header's closing repeat count. */
    class UndoableChangeCloseRepeat : public UndoableEdit
    {
    public:
        /** Keeps the header's current count (0 when no header has the number) and the new one. */
        UndoableChangeCloseRepeat (SongDoc& document, int measureNumber, int newCount);
        ~UndoableChangeCloseRepeat() override;

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        void write (int count);

        const int measureNumber;
        int oldCount = 0;
        const int newCount;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChangeCloseRepeat)
    };
}
