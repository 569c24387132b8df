#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    /** A toggle of one header's open repeat: undo and redo both invert it, which the strict
        alternation of undo and redo makes exact. */
    class UndoableChangeOpenRepeat : public UndoableEdit
    {
    public:
        UndoableChangeOpenRepeat (SongDoc& document, int measureNumber);
        ~UndoableChangeOpenRepeat() override;

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        void toggle();

        const int measureNumber;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChangeOpenRepeat)
    };
}
