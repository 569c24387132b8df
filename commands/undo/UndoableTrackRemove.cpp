#include "commands/undo/UndoableTrackRemove.h"

#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl
{
    UndoableTrackRemove::UndoableTrackRemove (SongDoc& doc, const std::shared_ptr<Track>& track)
        : UndoableEdit (doc),
          trackCopy (cloneScoreTrack (track)),
          trackIndex (indexOfScoreTrack (track.get()))
    {
    }

    UndoableTrackRemove::~UndoableTrackRemove() = default;

    void UndoableTrackRemove::undoChange()
    {
        if (auto* song = getSong())
            if (auto fresh = cloneScoreTrack (trackCopy))
                song->insertTrack (fresh, trackIndex);

        updateViews();
    }

    void UndoableTrackRemove::redoChange()
    {
        if (trackCopy != nullptr)
            getSongManager().removeScoreTrack (getSong(), trackCopy->getNumber());

        updateViews();
    }
}
