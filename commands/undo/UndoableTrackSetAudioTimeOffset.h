#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    class AudioTrackData;

    /** A change of the time offset of a track's backing audio (in seconds). */
    class UndoableTrackSetAudioTimeOffset : public UndoableEdit
    {
    public:
        /** Keeps the offset of the backing audio of the track with the number (0 when the track
            or its audio is missing). */
        UndoableTrackSetAudioTimeOffset (SongDoc& document, int trackNumber);
        ~UndoableTrackSetAudioTimeOffset() override;

        /** Takes the caret and the offset after the change (kept when the track is gone). */
        void storeNewState();

        double getOffsetBefore() const noexcept     { return offsetBefore; }
        double getOffsetAfter() const noexcept      { return offsetAfter; }

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        AudioTrackData* findAudio() const;
        void restore (double offset);

        const int trackNumber;
        double offsetBefore = 0.0, offsetAfter = 0.0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableTrackSetAudioTimeOffset)
    };
}
