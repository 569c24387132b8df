#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    class Measure;

    /** One measure's content changed in place (clef, key signature, beats): the record keeps a
        detached copy of the measure before the change. Undo and redo trade content with the
        track's measure of the same number, so the record always holds the state of the
        opposite step: before the change until undone, after it once undone. It tells the views
        about that one measure only.
    */
    class UndoableMeasureGeneric : public UndoableEdit
    {
    public:
        /** A record holding a copy of the measure as it is now; empty without a measure or a
            track holding it. */
        static std::shared_ptr<UndoableMeasureGeneric> create (SongDoc& document, const std::shared_ptr<Measure>& measure);

        /** create for the caret's measure. */
        static std::shared_ptr<UndoableMeasureGeneric> create (SongDoc& document);

        ~UndoableMeasureGeneric() override;

        /** Takes the caret after the change; the measure itself is the state after it. */
        void storeNewState (const std::shared_ptr<Measure>& measure);

        /** storeNewState for the caret's measure. */
        void storeNewState();

        /** Makes the two measures trade beats, clef and key signature; every beat then refers to
            the measure that holds it. Nothing is copied. */
        static void tradeContent (Measure& a, Measure& b);

        int getTrackNumber() const noexcept                                 { return trackNumber; }
        /** The detached state that undo puts back (empty while undone). */
        const std::shared_ptr<Measure>& getMeasureBefore() const noexcept   { return measureBefore; }

        /** The detached state that redo puts back (empty until undone). */
        const std::shared_ptr<Measure>& getMeasureAfter() const noexcept    { return measureAfter; }

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        UndoableMeasureGeneric (SongDoc& document, int trackNumber, std::shared_ptr<Measure> copy);

        bool restore (const std::shared_ptr<Measure>& stash);

        const int trackNumber;
        std::shared_ptr<Measure> measureBefore, measureAfter;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableMeasureGeneric)
    };
}
