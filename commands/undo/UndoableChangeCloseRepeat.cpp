#include "commands/undo/UndoableChangeCloseRepeat.h"

#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/MeasureHeader.h"

namespace pvl
{
    UndoableChangeCloseRepeat::UndoableChangeCloseRepeat (SongDoc& doc, int number, int count)
        : UndoableEdit (doc), measureNumber (number), newCount (count)
    {
        if (auto header = getSongManager().findMeasureHeader (getSong(), measureNumber))
            oldCount = header->getCloseRepeat();
    }

    UndoableChangeCloseRepeat::~UndoableChangeCloseRepeat() = default;

    void UndoableChangeCloseRepeat::undoChange()    { write (oldCount); }
    void UndoableChangeCloseRepeat::redoChange()    { write (newCount); }

    void UndoableChangeCloseRepeat::write (int count)
    {
        if (auto header = getSongManager().findMeasureHeader (getSong(), measureNumber))
            header->setCloseRepeat (count);

        postMeasureUpdate (measureNumber);
    }
}
