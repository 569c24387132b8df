#include "commands/undo/UndoableMacro.h"

namespace pvl
{
    UndoableMacro::UndoableMacro (SongDoc& doc) : UndoableEdit (doc) {}
    UndoableMacro::~UndoableMacro() = default;

    void UndoableMacro::addEdit (std::shared_ptr<UndoableEdit> edit)
    {
        if (edit != nullptr)
            edits.push_back (std::move (edit));
    }

    // A member that throws stops the walk: the members taken back so far stay so, and the
    // macro's state does not change.
    void UndoableMacro::undoChange()
    {
        for (auto it = edits.rbegin(); it != edits.rend(); ++it)
            (*it)->undo();
    }

    void UndoableMacro::redoChange()
    {
        for (auto& edit : edits)
            edit->redo();
    }
}
