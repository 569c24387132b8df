#include "commands/undo/UndoableMeasureReplace.h"

#include "commands/undo/UndoableMarkers.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/layout/SongSegmentHelper.h"

namespace pvl
{
    UndoableMeasureReplace::UndoableMeasureReplace (SongDoc& doc, int first, int last, int target)
        : UndoableEdit (doc),
          markers (std::make_shared<UndoableMarkers> (doc, doc.getSong())),
          segmentBefore (SongSegmentHelper (doc.getSongManager()).copyRange (doc.getSong().get(), first, last, nullptr)),
          trackNumber (target)
    {
    }

    UndoableMeasureReplace::~UndoableMeasureReplace() = default;

    void UndoableMeasureReplace::storeNewState (const SongSegment& pastedSegment, int pasted, int available, juce::int64 shift)
    {
        storeCaretAfter();
        segmentAfter = pastedSegment.copyMeasureHeaders (getSongFactory());
        pastedCount = pasted;
        availableCount = available;
        tickShift = shift;
    }

    void UndoableMeasureReplace::undoChange()
    {
        auto& manager = getSongManager();

        for (int i = 0; i < getAppendedCount(); ++i)
            manager.removeLastMeasure (getSong());

        auto fresh = segmentBefore->copyMeasureHeaders (getSongFactory());
        SongSegmentHelper (getDocument().getSongManager()).pasteOver (getSong(), *fresh, 0, 0);
        updateViews();
        markers->restore();
    }

    void UndoableMeasureReplace::redoChange()
    {
        auto& manager = getSongManager();

        for (int i = 0; i < getAppendedCount(); ++i)
            manager.appendMeasure (getSong());

        if (segmentAfter != nullptr)
        {
            auto fresh = segmentAfter->copyMeasureHeaders (getSongFactory());
            SongSegmentHelper (getDocument().getSongManager()).pasteOver (getSong(), *fresh, tickShift, trackNumber);
        }

        updateViews();
    }
}
