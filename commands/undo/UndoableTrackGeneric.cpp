#include "commands/undo/UndoableTrackGeneric.h"

#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl
{
    UndoableTrackGeneric::UndoableTrackGeneric (SongDoc& doc, int number)
        : UndoableEdit (doc), trackNumber (number), trackBefore (cloneScoreTrack (findScoreTrack (number)))
    {
    }

    UndoableTrackGeneric::~UndoableTrackGeneric() = default;

    void UndoableTrackGeneric::storeNewState()
    {
        storeCaretAfter();
        trackAfter = cloneScoreTrack (findScoreTrack (trackNumber));
    }

    void UndoableTrackGeneric::undoChange()     { restore (trackBefore); }
    void UndoableTrackGeneric::redoChange()     { restore (trackAfter); }

    void UndoableTrackGeneric::restore (const std::shared_ptr<ScoreTrack>& copy)
    {
        auto* song = getSong();

        if (copy != nullptr && song != nullptr)
        {
            auto& manager = getSongManager();

            while (song->countMeasureHeaders() < copy->getNumMeasures() && manager.appendMeasure (song) != nullptr) {}
            while (song->countMeasureHeaders() > copy->getNumMeasures() && manager.removeLastMeasure (song)) {}

            manager.restoreTrack (song, copy);
        }

        updateViews();
    }
}
