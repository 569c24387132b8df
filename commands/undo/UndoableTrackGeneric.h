#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    /** A score track's whole content replaced (a transposition, a retuning, an import into
        the track): the record keeps copies of the track before and after, and writes them back
        into the live track of that number, after giving the song as many measures as the copy
        has. */
    class UndoableTrackGeneric : public UndoableEdit
    {
    public:
        /** Copies the score track with the number (nothing when there is none). */
        UndoableTrackGeneric (SongDoc& document, int trackNumber);
        ~UndoableTrackGeneric() override;

        /** Takes the caret and a copy of the same track after the change. */
        void storeNewState();

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        void restore (const std::shared_ptr<ScoreTrack>& copy);

        const int trackNumber;
        std::shared_ptr<ScoreTrack> trackBefore, trackAfter;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableTrackGeneric)
    };
}
