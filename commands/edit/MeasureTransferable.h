#pragma once

#include "commands/edit/Transferable.h"

namespace pvl
{
    class SongDoc;
    struct SongSegment;

    /** A detached copy of a range of measures, with every copied track's content in that range,
        that pastes itself at the caret: replacing the measures from the caret's measure on, or
        inserted before it, once or several times in a row. Pasting does not consume it.
    */
    class MeasureTransferable : public Transferable
    {
    public:
        /** How a paste lays the content down. */
        enum Mode { replaceMode = 1, insertMode = 2 };

        /** A copy of the segment, made through the document's song factory. */
        MeasureTransferable (SongDoc& document, const SongSegment& segment);
        ~MeasureTransferable() override;

        std::shared_ptr<UndoableEdit> paste() override;

        int getMode() const noexcept                                    { return mode; }
        void setMode (int newMode) noexcept                             { mode = newMode; }
        int getCopies() const noexcept                                  { return copies; }
        void setCopies (int newCopies) noexcept                         { copies = newCopies; }
        const std::shared_ptr<SongSegment>& getContent() const noexcept { return content; }

    private:
        std::shared_ptr<UndoableEdit> pasteReplace (SongSegment& segment, int targetTrack, int startNumber, juce::int64 shift);
        std::shared_ptr<UndoableEdit> pasteInsert (SongSegment& segment, int targetTrack, int startNumber, juce::int64 shift);

        SongDoc& document;
        int mode = replaceMode;
        int copies = 1;
        std::shared_ptr<SongSegment> content;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeasureTransferable)
    };
}
