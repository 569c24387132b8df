#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    class Marker;

    /** A marker set, changed or removed at one measure number: the record keeps copies of the
        marker there before and after the change (none when there is no marker or its text is
        empty). */
    class UndoableChangeMarker : public UndoableEdit
    {
    public:
        UndoableChangeMarker (SongDoc& document, int measureNumber);
        ~UndoableChangeMarker() override;

        /** Takes the caret and the marker at the measure after the change. */
        void storeNewState();

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        std::shared_ptr<Marker> takeMarker() const;
        void restore (const std::shared_ptr<Marker>& marker);

        const int measureNumber;
        std::shared_ptr<Marker> markerBefore, markerAfter;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChangeMarker)
    };
}
