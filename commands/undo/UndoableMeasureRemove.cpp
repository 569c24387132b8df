#include "commands/undo/UndoableMeasureRemove.h"

#include "commands/undo/UndoableMarkers.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/layout/SongSegmentHelper.h"

namespace pvl
{
    UndoableMeasureRemove::UndoableMeasureRemove (SongDoc& doc, int first, int last)
        : UndoableEdit (doc),
          segment (SongSegmentHelper (doc.getSongManager()).copyRange (doc.getSong().get(), first, last, nullptr)),
          firstNumber (first), lastNumber (last),
          markers (std::make_shared<UndoableMarkers> (doc, doc.getSong()))
    {
    }

    UndoableMeasureRemove::~UndoableMeasureRemove() = default;

    void UndoableMeasureRemove::undoChange()
    {
        auto fresh = segment->copyMeasureHeaders (getSongFactory());
        SongSegmentHelper (getDocument().getSongManager()).insertSegment (getSong(), *fresh, firstNumber, 0, 0);
        updateViews();
        markers->restore();
    }

    void UndoableMeasureRemove::redoChange()
    {
        getSongManager().removeMeasures (getSong(), firstNumber, lastNumber);
        updateViews();
    }
}
