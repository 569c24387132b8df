#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    /** A score track added to the song: undo removes the track with the kept copy's number and
        gives the song back the track number it would have given next, redo inserts a fresh copy
        at the position the track had. */
    class UndoableTrackAdd : public UndoableEdit
    {
    public:
        explicit UndoableTrackAdd (SongDoc& document);
        ~UndoableTrackAdd() override;

        /** Takes the caret, the added track's position and a copy of it. */
        void storeNewState (const std::shared_ptr<Track>& addedTrack);

        const std::shared_ptr<ScoreTrack>& getTrackCopy() const noexcept    { return trackCopy; }
        int getTrackIndex() const noexcept                                  { return trackIndex; }

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        std::shared_ptr<ScoreTrack> trackCopy;
        int trackIndex = -1;
        int nextTrackNumberBefore = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableTrackAdd)
    };
}
