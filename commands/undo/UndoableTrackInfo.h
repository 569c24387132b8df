#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    /** A change of a score track's name, instrument, colour and transposition offset. */
    class UndoableTrackInfo : public UndoableEdit
    {
    public:
        /** The values a track's properties hold. */
        struct Values
        {
            juce::String name;
            int instrument = 0;
            juce::uint32 colour = 0;
            int offset = 0;
        };

        /** Keeps the values of the score track with the number (empty values without one). */
        UndoableTrackInfo (SongDoc& document, int trackNumber);
        ~UndoableTrackInfo() override;

        /** Takes the caret and the track's values after the change (kept when it is gone). */
        void storeNewState();

        const Values& getBefore() const noexcept    { return before; }
        const Values& getAfter() const noexcept     { return after; }

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        bool read (Values& values) const;
        void restore (const Values& values);

        const int trackNumber;
        Values before, after;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableTrackInfo)
    };
}
