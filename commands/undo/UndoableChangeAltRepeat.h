#pragma once

#include "commands/undo/UndoableEdit.h"

#include <vector>

namespace pvl
{
    class MeasureHeader;

    /** A change of alternate endings: the record keeps the repeat fields (open repeat, close
        repeat count, ending mask) of the changed headers and of the header before them, whose
        closing repeat the change may have set. */
    class UndoableChangeAltRepeat : public UndoableEdit
    {
    public:
        /** The repeat fields of one header. */
        struct Entry
        {
            int number = 0;
            bool openRepeat = false;
            int closeRepeat = 0;
            int alternateEndings = 0;
        };

        /** Keeps the fields of the listed headers (and of the one before the first). */
        UndoableChangeAltRepeat (SongDoc& document, const std::vector<std::shared_ptr<MeasureHeader>>& headers);
        ~UndoableChangeAltRepeat() override;

        /** Takes the caret and the same headers' fields after the change. */
        void storeNewState();

        const std::vector<Entry>& getBefore() const noexcept    { return before; }
        const std::vector<Entry>& getAfter() const noexcept     { return after; }

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        void restore (const std::vector<Entry>& entries);

        std::vector<Entry> before, after;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChangeAltRepeat)
    };
}
