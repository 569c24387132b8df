#include "commands/undo/UndoableMeasureAdd.h"

#include "score/layout/SongManager.h"

namespace pvl
{
    UndoableMeasureAdd::UndoableMeasureAdd (SongDoc& doc, int number)
        : UndoableEdit (doc), measureNumber (number)
    {
    }

    UndoableMeasureAdd::~UndoableMeasureAdd() = default;

    void UndoableMeasureAdd::undoChange()
    {
        auto& manager = getSongManager();

        if (auto header = manager.findMeasureHeader (getSong(), measureNumber))
            manager.removeMeasure (getSong(), header);

        updateViews();
    }

    void UndoableMeasureAdd::redoChange()
    {
        getSongManager().insertMeasure (getSong(), measureNumber);
        updateViews();
    }
}
