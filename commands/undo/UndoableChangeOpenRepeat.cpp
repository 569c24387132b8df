#include "commands/undo/UndoableChangeOpenRepeat.h"

#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/MeasureHeader.h"

namespace pvl
{
    UndoableChangeOpenRepeat::UndoableChangeOpenRepeat (SongDoc& doc, int number)
        : UndoableEdit (doc), measureNumber (number)
    {
    }

    UndoableChangeOpenRepeat::~UndoableChangeOpenRepeat() = default;

    void UndoableChangeOpenRepeat::undoChange()     { toggle(); }
    void UndoableChangeOpenRepeat::redoChange()     { toggle(); }

    void UndoableChangeOpenRepeat::toggle()
    {
        if (auto header = getSongManager().findMeasureHeader (getSong(), measureNumber))
            header->setOpenRepeat (! header->isOpenRepeat());

        postMeasureUpdate (measureNumber);
    }
}
