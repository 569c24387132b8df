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

    void UndoableMeasureGeneric::storeNewState (const std::shared_ptr<Measure>&)
    {
        // The state after the change is the track's measure itself: undo takes its content over
        // into the record when it puts the earlier content back, so nothing is copied here.
        storeCaretAfter();
    }

    void UndoableMeasureGeneric::storeNewState()
    {
        storeNewState (getCaret().getMeasure());
    }

    void UndoableMeasureGeneric::tradeContent (Measure& a, Measure& b)
    {
        const auto beatsA = a.getBeats();
        const auto beatsB = b.getBeats();
        const auto clefA = a.getClef(), keyA = a.getKeySignature();

        a.clearBeats();
        b.clearBeats();

        for (const auto& beat : beatsB)
            a.addBeat (beat);

        for (const auto& beat : beatsA)
            b.addBeat (beat);

        a.setClef (b.getClef());
        a.setKeySignature (b.getKeySignature());
        b.setClef (clefA);
        b.setKeySignature (keyA);
    }

    void UndoableMeasureGeneric::undoChange()
    {
        if (restore (measureBefore))
            measureAfter = std::move (measureBefore);
    }

    void UndoableMeasureGeneric::redoChange()
    {
        if (restore (measureAfter))
            measureBefore = std::move (measureAfter);
    }

    bool UndoableMeasureGeneric::restore (const std::shared_ptr<Measure>& stash)
    {
        auto* song = getSong();

        if (stash == nullptr || song == nullptr)
            return false;

        auto track = findScoreTrack (trackNumber);
        auto& manager = getSongManager();
        auto header = manager.findMeasureHeader (song, stash->getHeader()->getNumber());

        if (track == nullptr || header == nullptr)
            return false;

        auto live = track->getMeasureAtTick (header->getStart());

        if (live == nullptr)
            return false;

        // The track's measure gets the recorded state and the record keeps the state it replaces,
        // for the opposite step.
        tradeContent (*live, *stash);
        getDocument().postMeasureUpdate (header->getNumber());
        return true;
    }
}
