#include "commands/undo/UndoableMeasureGeneric.h"

#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/TrackManager.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    namespace
    {
        /** A detached copy: a new header with the measure's header fields and number, and a new
            measure on it with the clef, key signature and cloned beats. */
        std::shared_ptr<Measure> copyOf (SongFactory& factory, const Measure& measure)
        {
            auto header = factory.createMeasureHeader();
            measure.getHeader()->copyTo (factory, *header, true);
            auto copy = factory.createMeasure (header);
            measure.copyTo (factory, *copy);
            return copy;
        }
    }

    UndoableMeasureGeneric::UndoableMeasureGeneric (SongDoc& doc, int number, std::shared_ptr<Measure> copy)
        : UndoableEdit (doc), trackNumber (number), measureBefore (std::move (copy))
    {
    }

    UndoableMeasureGeneric::~UndoableMeasureGeneric() = default;

    std::shared_ptr<UndoableMeasureGeneric> UndoableMeasureGeneric::create (SongDoc& doc, const std::shared_ptr<Measure>& measure)
    {
        if (measure == nullptr || measure->getTrack() == nullptr)
            return {};

        return std::shared_ptr<UndoableMeasureGeneric> (
            new UndoableMeasureGeneric (doc, measure->getTrack()->getNumber(), copyOf (doc.getSongFactory(), *measure)));
    }

    std::shared_ptr<UndoableMeasureGeneric> UndoableMeasureGeneric::create (SongDoc& doc)
    {
        return create (doc, doc.getCaret()->getMeasure());
    }

    void UndoableMeasureGeneric::storeNewState (const std::shared_ptr<Measure>& measure)
    {
        storeCaretAfter();

        if (measure != nullptr)
            measureAfter = copyOf (getSongFactory(), *measure);
    }

    void UndoableMeasureGeneric::storeNewState()
    {
        storeNewState (getCaret().getMeasure());
    }

    void UndoableMeasureGeneric::undoChange()   { restore (measureBefore); }
    void UndoableMeasureGeneric::redoChange()   { restore (measureAfter); }

    void UndoableMeasureGeneric::restore (const std::shared_ptr<Measure>& copy)
    {
        auto* song = getSong();

        if (copy == nullptr || song == nullptr)
            return;

        auto track = findScoreTrack (trackNumber);
        auto& manager = getSongManager();
        auto header = manager.findMeasureHeader (song, copy->getHeader()->getNumber());

        if (track == nullptr || header == nullptr)
            return;

        auto& factory = getSongFactory();
        auto measure = factory.createMeasure (header);
        copy->copyTo (factory, *measure);
        manager.getTrackManager().replaceMeasureAt (*track, *measure);
        getDocument().postMeasureUpdate (header->getNumber());
    }
}
