#include "commands/edit/MeasureTransferable.h"

#include "commands/undo/UndoableMeasureInsert.h"
#include "commands/undo/UndoableMeasureReplace.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/layout/SongSegmentHelper.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl
{
    namespace
    {
        /** The most measures one paste may lay down: a guard against runaway copy counts. */
        constexpr int maxPastedMeasures = 4096;
    }

    MeasureTransferable::MeasureTransferable (SongDoc& doc, const SongSegment& segment)
        : document (doc), content (segment.copyMeasureHeaders (doc.getSongFactory()))
    {
    }

    MeasureTransferable::~MeasureTransferable() = default;

    std::shared_ptr<UndoableEdit> MeasureTransferable::paste()
    {
        const auto song = document.getSong();
        const auto& caret = document.getCaret();

        if (song == nullptr || content == nullptr || content->headers.empty() || content->trackSegments.empty()
             || caret->getMeasure() == nullptr || caret->getTrack() == nullptr)
            return {};

        if (copies < 1 || (juce::int64) copies * (juce::int64) content->headers.size() > maxPastedMeasures)
            return {};

        if (mode != replaceMode && mode != insertMode)
            return {};

        SongSegmentHelper helper (document.getSongManager());
        auto segment = helper.repeatSegment (*content, copies);

        if (segment == nullptr || segment->headers.empty())
            return {};

        const int targetTrack = segment->trackSegments.size() == 1 ? caret->getTrack()->getNumber() : 0;
        const auto& caretHeader = *caret->getMeasure()->getHeader();
        const auto shift = caretHeader.getStart() - segment->headers.front()->getStart();

        return mode == replaceMode ? pasteReplace (*segment, targetTrack, caretHeader.getNumber(), shift)
                                   : pasteInsert (*segment, targetTrack, caretHeader.getNumber(), shift);
    }

    std::shared_ptr<UndoableEdit> MeasureTransferable::pasteReplace (SongSegment& segment, int targetTrack, int startNumber, juce::int64 shift)
    {
        auto& song = *document.getSong();
        auto& manager = *document.getSongManager();
        const auto& caret = document.getCaret();
        const int count = (int) segment.headers.size();
        const int available = caret->getTrack()->getNumMeasures() - startNumber + 1;
        const auto pristine = segment.copyMeasureHeaders (document.getSongFactory());

        auto record = std::make_shared<UndoableMeasureReplace> (document, startNumber,
                                                                std::min (song.countMeasureHeaders(), startNumber + count - 1),
                                                                targetTrack);

        for (int i = available; i < count; ++i)
            manager.appendMeasure (&song);

        SongSegmentHelper (document.getSongManager()).pasteSegment (&song, segment, shift, targetTrack);
        record->storeNewState (*pristine, count, available, shift);
        return record;
    }

    std::shared_ptr<UndoableEdit> MeasureTransferable::pasteInsert (SongSegment& segment, int targetTrack, int startNumber, juce::int64 shift)
    {
        auto& song = *document.getSong();
        const int count = (int) segment.headers.size();
        const auto pristine = segment.copyMeasureHeaders (document.getSongFactory());

        auto record = std::make_shared<UndoableMeasureInsert> (document, targetTrack);
        SongSegmentHelper (document.getSongManager()).insertSegment (&song, segment, startNumber, shift, targetTrack);
        record->storeNewState (*pristine, count, startNumber, shift);
        return record;
    }
}
