#pragma once

#include "commands/undo/UndoableEdit.h"

#include <vector>

namespace pvl
{
    /** Several records undone and redone as one: the records of a command that makes its change
        in several steps, kept in the order the steps were made. Undo takes them back from the
        last to the first, redo from the first to the last; the caret goes to the macro's own
        snapshots. The macro itself tells the views nothing: its members do.
    */
    class UndoableMacro : public UndoableEdit
    {
    public:
        /** An empty macro for the document. */
        explicit UndoableMacro (SongDoc& document);
        ~UndoableMacro() override;

        /** Appends a member record, after its change was made. */
        void addEdit (std::shared_ptr<UndoableEdit> edit);

        const std::vector<std::shared_ptr<UndoableEdit>>& getEdits() const noexcept { return edits; }
        bool isEmpty() const noexcept                                               { return edits.empty(); }

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        std::vector<std::shared_ptr<UndoableEdit>> edits;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableMacro)
    };
}
