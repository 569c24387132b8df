#include "commands/undo/UndoableTrackAdd.h"

#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl
{
    UndoableTrackAdd::UndoableTrackAdd (SongDoc& doc) : UndoableEdit (doc)
    {
        if (auto* song = getSong())
            nextTrackNumberBefore = song->getNextTrackNumber();
    }
    UndoableTrackAdd::~UndoableTrackAdd() = default;

    void UndoableTrackAdd::storeNewState (const std::shared_ptr<Track>& addedTrack)
    {
        storeCaretAfter();
        trackIndex = indexOfScoreTrack (addedTrack.get());
        trackCopy = cloneScoreTrack (addedTrack);
    }

    void UndoableTrackAdd::undoChange()
    {
        if (trackCopy != nullptr)
        {
            getSongManager().removeScoreTrack (getSong(), trackCopy->getNumber());

            // The number the added track took is free again, as it was before the addition.
            if (auto* song = getSong(); song != nullptr && nextTrackNumberBefore > 0)
                song->setNextTrackNumber (nextTrackNumberBefore);
        }

        updateViews();
    }

    void UndoableTrackAdd::redoChange()
    {
        if (auto* song = getSong())
            if (auto fresh = cloneScoreTrack (trackCopy))
                song->insertTrack (fresh, trackIndex);

        updateViews();
    }
}
