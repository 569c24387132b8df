#include "commands/undo/UndoableMeasureInsert.h"

#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/layout/SongSegmentHelper.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"

namespace pvl
{
    UndoableMeasureInsert::UndoableMeasureInsert (SongDoc& doc, int target)
        : UndoableEdit (doc), trackNumber (target)
    {
        if (const auto& measure = doc.getCaret()->getMeasure())
            tick = measure->getHeader()->getStart();
    }

    UndoableMeasureInsert::~UndoableMeasureInsert() = default;

    void UndoableMeasureInsert::storeNewState (const SongSegment& inserted, int measureCount, int number, juce::int64 shift)
    {
        storeCaretAfter();
        segment = inserted.copyMeasureHeaders (getSongFactory());
        count = measureCount;
        measureNumber = number;
        tickShift = shift;
    }

    void UndoableMeasureInsert::undoChange()
    {
        auto& manager = getSongManager();

        for (int i = 0; i < count; ++i)
            if (auto header = manager.findMeasureHeaderAtTick (getSong(), tick))
                manager.removeMeasure (getSong(), header);

        updateViews();
    }

    void UndoableMeasureInsert::redoChange()
    {
        if (segment != nullptr)
        {
            auto fresh = segment->copyMeasureHeaders (getSongFactory());
            SongSegmentHelper (getDocument().getSongManager()).insertSegment (getSong(), *fresh, measureNumber, tickShift, trackNumber);
        }

        updateViews();
    }
}
