#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    /** A score track removed from the song: undo inserts a fresh copy of it at its old
        position, redo removes the track with its number again. */
    class UndoableTrackRemove : public UndoableEdit
    {
    public:
        /** Copies the track that is about to be removed and notes its position. */
        UndoableTrackRemove (SongDoc& document, const std::shared_ptr<Track>& track);
        ~UndoableTrackRemove() override;

        const std::shared_ptr<ScoreTrack>& getTrackCopy() const noexcept    { return trackCopy; }
        int getTrackIndex() const noexcept                                  { return trackIndex; }

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        std::shared_ptr<ScoreTrack> trackCopy;
        int trackIndex = -1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableTrackRemove)
    };
}
