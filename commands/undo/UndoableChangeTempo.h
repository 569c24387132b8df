#pragma once

#include "commands/undo/UndoableEdit.h"

#include <vector>

namespace pvl
{
    /** A tempo change: the record keeps the tempo of every measure header before and after;
        a kept list is written back only while the song has as many headers as it has entries. */
    class UndoableChangeTempo : public UndoableEdit
    {
    public:
        explicit UndoableChangeTempo (SongDoc& document);
        ~UndoableChangeTempo() override;

        /** Takes the caret and every header's tempo after the change. */
        void storeNewState();

        const std::vector<int>& getTemposBefore() const noexcept    { return temposBefore; }
        const std::vector<int>& getTemposAfter() const noexcept     { return temposAfter; }

    protected:
        void undoChange() override;
        void redoChange() override;

    private:
        std::vector<int> takeTempos() const;
        void restore (const std::vector<int>& tempos);

        std::vector<int> temposBefore, temposAfter;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChangeTempo)
    };
}
