#pragma once

#include "commands/undo/UndoableEdit.h"

namespace pvl
{
    class Measure;

    /** One measure's content changed in place (clef, key signature, beats): the record keeps
        detached copies of the measure before and after the change and writes them back into
        the track's measure of the same number. It tells the views about that one measure only.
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

        /** Takes the caret and a copy of the measure as it is after the change. */
        void storeNewState (const std::shared_ptr<Measure>& measure);

        /** storeNewState for the caret's measure. */
        void storeNewState();

        int getTrackNumber() const noexcept                                 { return trackNumber; }
        const std::shared_ptr<Measure>& getMeasureBefore() const noexcept   { return measureBefore; }
        const std::shared_ptr<Measure>& getMeasureAfter() const noexcept    { return measureAfter; }

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        UndoableMeasureGeneric (SongDoc& document, int trackNumber, std::shared_ptr<Measure> copy);

        void restore (const std::shared_ptr<Measure>& copy);

        const int trackNumber;
        std::shared_ptr<Measure> measureBefore, measureAfter;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableMeasureGeneric)
    };
}
