#include "commands/undo/UndoableTrackInfo.h"

#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/TrackManager.h"
#include "score/model/ScoreTrack.h"

namespace pvl
{
    UndoableTrackInfo::UndoableTrackInfo (SongDoc& doc, int number)
        : UndoableEdit (doc), trackNumber (number)
    {
        read (before);
    }

    UndoableTrackInfo::~UndoableTrackInfo() = default;

    void UndoableTrackInfo::storeNewState()
    {
        storeCaretAfter();
        read (after);
    }

    bool UndoableTrackInfo::read (Values& values) const
    {
        auto track = findScoreTrack (trackNumber);

        if (track == nullptr)
            return false;

        values = { track->getName(), track->getInstrument(), track->getColour(), track->getOffset() };
        return true;
    }

    void UndoableTrackInfo::undoChange()    { restore (before); }
    void UndoableTrackInfo::redoChange()    { restore (after); }

    void UndoableTrackInfo::restore (const Values& values)
    {
        if (auto track = findScoreTrack (trackNumber))
            getSongManager().getTrackManager().setTrackInfo (*track, values.name, values.instrument,
                                                             values.colour, values.offset);

        updateViews();
    }
}
